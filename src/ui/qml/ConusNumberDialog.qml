import QtQuick
import Vurn.Ui
import Vurn.Core
import QtQuick.Layouts

// Enters the pager number of the current order within the branch's range: "done" stores a valid
// number (the application state's orderTableNo) and closes with "success"; "close" closes without a value.
OverlayPopup {
    id: root
    objectName: "conusNumberDialog"

    property string number
    property int startNo: 0
    property int endNo: 0
    property int checkLength: 2
    // The device's role is a cash-desk kiosk (digit boxes instead of the pager picture).
    property bool cashDesk: false

    ConusEntry {
        id: entry
        entry: root.number
        startNo: root.startNo
        endNo: root.endNo
        checkLength: root.checkLength
        cashDesk: root.cashDesk
    }

    contentItem: Rectangle {
        implicitWidth: 500
        implicitHeight: column.implicitHeight
        color: Theme.onBackground
        radius: 16
        clip: true

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            MyText {
                objectName: "conusTitle"
                Layout.fillWidth: true
                Layout.margins: entry.error ? 0 : 16
                text: Lang.get("enter_pager_no", Lang.language)
                fontSize: 20
                fontWeight: 700
                horizontalAlignment: Text.AlignHCenter
            }

            // The pager picture with the number on its display (kiosk).
            Rectangle {
                objectName: "kioskNumbers"
                visible: entry.isKiosk
                Layout.fillWidth: true
                Layout.preferredHeight: 220
                color: "#FFFFF7ED"
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    width: 200
                    height: 200
                    fillMode: Image.PreserveAspectFit
                    source: Icons.conus
                }
                MyText {
                    objectName: "kioskNumberText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: entry.conusLength === 2 ? 68 : 60
                    text: entry.entry
                    color: "white"
                    fontWeight: 700
                    letterSpacing: 1
                    fontSize: entry.conusLength === 2 ? 34 : 19
                    lineHeightPx: fontSize * 1.2
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            // One box per entered digit.
            Row {
                objectName: "conusNumbers"
                visible: !entry.isKiosk
                Layout.alignment: Qt.AlignHCenter
                Repeater {
                    model: entry.entry.length
                    delegate: Rectangle {
                        required property int index
                        objectName: "conusDigit" + index
                        width: 64
                        height: 64
                        color: "transparent"
                        Rectangle {
                            anchors.centerIn: parent
                            width: 56
                            height: 56
                            radius: 8
                            color: "transparent"
                            border.width: 2
                            border.color: Theme.outline
                            MyText {
                                anchors.centerIn: parent
                                text: entry.entry.charAt(index)
                                fontSize: 30
                                fontWeight: 700
                                lineHeightPx: 42
                            }
                        }
                    }
                }
            }

            MyText {
                objectName: "conusError"
                visible: entry.error
                Layout.fillWidth: true
                text: Lang.get("number_you_entered_is_incorrect", Lang.language)
                fontSize: 14
                fontWeight: 700
                color: Theme.errorRed
                horizontalAlignment: Text.AlignHCenter
            }

            NumberKeysCommon {
                objectName: "conusKeys"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 260
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                width: 260
                onKey: label => entry.addKey(label)
                onBackspace: entry.backspace()
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 2
                color: Theme.background
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 8
                DialogButton {
                    objectName: "conusClose"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Lang.get("close", Lang.language)
                    backgroundColor: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.08)
                    onTapped: root.finish("")
                }
                DialogButton {
                    objectName: "conusDone"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Lang.get("done", Lang.language)
                    backgroundColor: Theme.primaryFixed.a > 0 ? Theme.primaryFixed : Theme.primary
                    onTapped: if (entry.done()) root.finish(Keypads.success())
                }
            }
        }
    }
}
