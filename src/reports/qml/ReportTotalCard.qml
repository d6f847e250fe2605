import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// A report tab's total: the label at the start and the amount at the end.
Rectangle {
    id: root

    property string label: Lang.get("total_amount", Lang.language)
    property string value

    x: 16
    width: parent ? parent.width - 32 : 0
    height: 64
    radius: 8
    color: Theme.onBackground

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        MyText {
            Layout.fillWidth: true
            text: root.label
            fontWeight: 500
            maxLines: 1
        }
        MyText {
            objectName: root.objectName + "Value"
            text: root.value
            fontSize: 20
            fontWeight: 700
            lineHeightPx: 28
            color: Theme.orange
            maxLines: 1
        }
    }
}
