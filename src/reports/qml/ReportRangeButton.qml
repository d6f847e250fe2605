import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Ui

// A button of the report header's row: its label on one line and a small chevron; a selected
// one is filled with white text, the others flat with a thin outline.
AbstractButton {
    id: root

    property string label
    property bool selected: false
    signal tapped()

    implicitHeight: 40
    onClicked: root.tapped()

    background: Rectangle {
        radius: 8
        color: root.selected ? Theme.onSecondary : "transparent"
        border.width: root.selected ? 0 : 1
        border.color: Theme.outlineVariant
    }
    contentItem: RowLayout {
        spacing: 4
        MyText {
            objectName: "rangeButtonLabel"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            text: root.label
            maxLines: 1
            elide: Text.ElideRight
            fontSize: 14
            fontWeight: 500
            lineHeightPx: 20
            horizontalAlignment: Text.AlignHCenter
            color: root.selected ? "white" : Theme.outline
        }
        SvgIcon {
            Layout.rightMargin: 8
            size: 16
            source: Icons.chevronDown
            color: root.selected ? "white" : Theme.outline
        }
    }
}
