import QtQuick
import Vurn.Ui

// One payment method as a card: its logo 40 wide and its name, centred; a tap gives tapped().
Rectangle {
    id: root

    // A payment method ({name, imgUrl}).
    property var method: ({})

    signal tapped()

    implicitWidth: column.implicitWidth + 16
    implicitHeight: column.implicitHeight + 16
    radius: 8
    color: Theme.onBackground

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 4
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: root.method.imgUrl ?? ""
        }
        MyText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.method.name ?? ""
            fontSize: 16
            fontWeight: 500
            letterSpacing: 0.25
            horizontalAlignment: Text.AlignHCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
