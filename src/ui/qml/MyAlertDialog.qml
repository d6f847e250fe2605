import QtQuick
import Vurn.Ui
import QtQuick.Layouts

// The body of the message dialogs: a card with the title (hidden when empty), the note and a row
// of actions at the end.
Rectangle {
    id: root

    property string title
    property string note
    property alias actions: actionsRow.data

    // 600 wide on a wide window, else the width a dialog is given.
    property real windowWidth: Window.width
    implicitWidth: Math.min(600, windowWidth - 80)
    implicitHeight: column.implicitHeight + 48
    color: Theme.background
    radius: 12

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        MyText {
            objectName: "alertTitle"
            visible: root.title !== ""
            Layout.fillWidth: true
            text: root.title
            fontWeight: 700
            fontSize: 20
            lineHeightPx: 28
            horizontalAlignment: Text.AlignHCenter
        }
        MyText {
            objectName: "alertNote"
            Layout.fillWidth: true
            text: root.note
            fontWeight: 500
            fontSize: 16
            maxLines: 100
            horizontalAlignment: Text.AlignHCenter
        }
        RowLayout {
            id: actionsRow
            objectName: "alertActions"
            Layout.fillWidth: true
            layoutDirection: Qt.LeftToRight
            spacing: 8
        }
    }
}
