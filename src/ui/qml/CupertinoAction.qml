import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// One action of an action sheet: an icon and a title, centred.
T.AbstractButton {
    id: root

    // The icon is icon.source.
    property string title

    signal tapped()

    padding: 0
    implicitWidth: Math.max(row.implicitWidth + 32, 200)
    implicitHeight: 57
    onClicked: root.tapped()

    background: Rectangle {
        color: root.pressed ? Qt.rgba(0, 0, 0, 0.08) : "transparent"
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 12
            SvgIcon {
                anchors.verticalCenter: parent.verticalCenter
                source: root.icon.source
                size: 20
                visible: root.icon.source.toString() !== ""
            }
            MyText {
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                fontWeight: 500
                fontSize: 16
                lineHeightPx: 24
                wrapMode: Text.NoWrap
            }
        }
    }
}
