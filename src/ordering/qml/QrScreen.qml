import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// The pairing screen, shown while this installation has no role for its mode: this device's
// code as a QR code for the companion app, the pairing code that the service issued for it, and
// how to pair. Pull down, or press the refresh button, to ask for the code (and this device's
// roles) again. It leaves once a role of the mode arrives.
Page {
    id: root
    objectName: "qrScreen"

    readonly property QrScreenModel screen: QrScreenModel {}

    background: Rectangle { color: Theme.background }

    // After the first frame: grow the window, start the device hub, then the first refresh.
    Component.onCompleted: Qt.callLater(root.screen.open)

    Flickable {
        id: flick
        objectName: "qrScreenScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height + 1, column.implicitHeight + 64)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // Pulled down far enough and let go: refresh.
        readonly property bool pulled: contentY < -72
        onDraggingChanged: if (!dragging && pulled && !root.screen.busy) root.screen.refresh()

        ColumnLayout {
            id: column
            width: Math.min(flick.width - 48, 600)
            x: (flick.width - width) / 2
            y: 32
            spacing: 16

            BusyIndicator {
                objectName: "refreshIndicator"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                running: root.screen.busy || flick.pulled
                visible: running
            }

            MyText {
                objectName: "pairingTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("device_pairing", Lang.language)
                fontSize: 22
                lineHeightPx: 30
                fontWeight: Font.Bold
            }

            // The pairing code: six read-only cells with a line below each.
            Row {
                objectName: "pairingCode"
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                Repeater {
                    model: root.screen.codeCells
                    delegate: Item {
                        required property string modelData
                        width: 44
                        height: 52
                        MyText {
                            objectName: "pairingCell"
                            anchors.centerIn: parent
                            text: parent.modelData
                            fontSize: 24
                            lineHeightPx: 30
                            fontWeight: Font.Bold
                            wrapMode: Text.NoWrap
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            color: Theme.outline
                        }
                    }
                }
            }

            // The refresh within reach of a mouse, which does not pull the page down.
            Button {
                objectName: "pairingRefresh"
                Layout.alignment: Qt.AlignHCenter
                title: Lang.get("refresh", Lang.language)
                leadingIcon: Icons.refresh
                leadingIconSize: 20
                borderStyle: "solid"
                borderWidth: 1
                borderColor: Theme.outlineVariant
                acceptsTap: !root.screen.busy
                onTapped: root.screen.refresh()
            }

            MyText {
                objectName: "pairingError"
                Layout.fillWidth: true
                visible: root.screen.error !== ""
                horizontalAlignment: Text.AlignHCenter
                text: root.screen.error
                fontSize: 13
                lineHeightPx: 18
                color: Theme.error
            }

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 300
                Layout.preferredHeight: 300
                radius: 12
                color: "white"
                QrCode {
                    objectName: "pairingQr"
                    anchors.fill: parent
                    anchors.margins: 12
                    text: root.screen.qrText
                    color: Theme.tertiary.a > 0 ? Theme.tertiary : Theme.secondary
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 460
                spacing: 6
                Repeater {
                    model: ["1. Гар утсаараа VURN аппликейшн-руу орох",
                            "2. Баруун дээд буланд байрлах QR айкон дээр дарах",
                            "3. QR код уншигчийг нээж дээрх кодыг уншуулна уу"]
                    delegate: MyText {
                        required property string modelData
                        objectName: "pairingStep"
                        Layout.fillWidth: true
                        text: modelData
                        fontSize: 15
                        lineHeightPx: 22
                    }
                }
            }

            MyText {
                objectName: "pairingHint"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Хэрэв танд аппликейшн байхгүй бол\nдоор байрлах холбоосоор татна уу"
                fontSize: 12
                lineHeightPx: 18
                fontWeight: Font.Light
            }

            Column {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                Repeater {
                    model: [{ store: "google", picture: "qrc:/images/google-play.svg" },
                            { store: "apple", picture: "qrc:/images/app-store.svg" }]
                    delegate: Image {
                        required property var modelData
                        objectName: "storeBadge_" + modelData.store
                        height: 48
                        width: 162
                        source: modelData.picture
                        sourceSize: Qt.size(324, 96)
                        fillMode: Image.PreserveAspectFit
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.screen.openStore(parent.modelData.store)
                        }
                    }
                }
            }
        }
    }
}
