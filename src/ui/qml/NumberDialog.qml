import QtQuick
import Vurn.Ui
import Vurn.Core
import QtQuick.Layouts

// Enters a number with the on-screen keys or the keyboard's digits: closes with the value on
// "done" or Enter (entry.doneAnswer(): marked, empty when nothing was entered), with "cancel" on
// "close".
OverlayPopup {
    id: root
    objectName: "numberDialog"

    property string title
    property string value
    property int maxLength: 10
    property string suffix
    property bool allowLeadingZero: false

    NumberEntry {
        id: entry
        value: root.value
        maxLength: root.maxLength
        allowLeadingZero: root.allowLeadingZero
    }

    function done() { root.finish(entry.doneAnswer()) }

    onOpened: panel.forceActiveFocus()

    contentItem: Rectangle {
        id: panel
        implicitWidth: Keypads.numberDialogWidth(root.windowWidth)
        implicitHeight: column.implicitHeight
        color: Theme.background
        radius: 16
        focus: true

        Keys.onPressed: event => {
            if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
                entry.addKey(String(event.key - Qt.Key_0))
                event.accepted = true
            } else if (event.key === Qt.Key_Backspace) {
                entry.addKey("backspace")
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                root.done()
                event.accepted = true
            }
        }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            MyText {
                objectName: "numberDialogTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 24
                text: root.title
                fontSize: 20
                fontWeight: 700
                horizontalAlignment: Text.AlignHCenter
            }
            MyText {
                objectName: "numberDialogValue"
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: entry.value + root.suffix
                fontSize: 28
                fontWeight: 800
                letterSpacing: 0.1
                lineHeightPx: 24
                horizontalAlignment: Text.AlignHCenter
            }
            Flow {
                Layout.topMargin: 16
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(panel.width - 32, 3 * 80 + 2 * 16)
                spacing: 16
                Repeater {
                    model: Keypads.numberDialogKeys()
                    delegate: Button {
                        required property string modelData
                        objectName: "numberKey_" + modelData
                        width: 80
                        height: 80
                        fixedWidth: 80
                        elevation: 2
                        backgroundColor: Theme.onBackground
                        borderRadius: 8
                        title: modelData === "backspace" ? "" : modelData
                        fontSize: 24
                        fontWeight: 700
                        titlePadding: 0
                        titleAlignment: Text.AlignHCenter
                        leadingIcon: modelData === "backspace" ? Icons.backspace : ""
                        leadingPadding: 28
                        onTapped: {
                            entry.addKey(modelData)
                            panel.forceActiveFocus()
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 10
                spacing: 8
                DialogButton {
                    objectName: "numberClose"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Lang.get("close", Lang.language)
                    onTapped: root.finish(Keypads.cancel())
                }
                DialogButton {
                    objectName: "numberDone"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Lang.get("done", Lang.language)
                    onTapped: root.done()
                }
            }
        }
    }
}
