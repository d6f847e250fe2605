import QtQuick
import Vurn.Ui

// A short message at the bottom of the page it stands on, shown for a while and then gone. A
// new message replaces the one shown. It lives with its page: a closed page shows nothing more.
Item {
    id: root

    property string text: ""
    readonly property bool shown: timer.running

    function show(message, durationMs) {
        root.text = message
        timer.interval = Math.max(1, durationMs)
        timer.restart()
    }

    function hide() {
        timer.stop()
    }

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: bar.height + 16
    visible: bar.opacity > 0
    z: 100

    Timer {
        id: timer
        repeat: false
    }

    Rectangle {
        id: bar
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: Math.min(parent.width - 16, Math.max(344, message.implicitWidth + 32))
        height: Math.max(48, message.height + 28)
        radius: 4
        color: "#323232"
        opacity: timer.running ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        MyText {
            id: message
            objectName: "snackBarText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: "white"
            fontSize: 14
            lineHeightPx: 20
            wrapMode: Text.Wrap
            maxLines: 2
        }
    }
}
