import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// The rocking e-receipt badge of the payment screen.
T.AbstractButton {
    id: root

    signal tapped()

    padding: 0
    implicitWidth: badge.implicitWidth
    implicitHeight: badge.implicitHeight
    onClicked: root.tapped()

    contentItem: Rectangle {
        id: badge
        objectName: "animatedBadge"
        color: Theme.orange
        radius: 4
        implicitWidth: content.implicitWidth + 40
        implicitHeight: content.implicitHeight + 16
        transformOrigin: Item.Center

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: Icons.ebarimt
                width: 25
                height: 25
                sourceSize: Qt.size(50, 50)
            }
            MyText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Хялбар бүртгэл"
                color: "white"
                fontWeight: 700
                fontSize: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.NoWrap
            }
        }

        // 0 to 0.08 radians and back, 1500 ms each way, while the badge is shown.
        SequentialAnimation on rotation {
            running: root.visible
            loops: Animation.Infinite
            NumberAnimation { from: 0; to: 0.08 * 180 / Math.PI; duration: 1500 }
            NumberAnimation { from: 0.08 * 180 / Math.PI; to: 0; duration: 1500 }
        }
    }
}
