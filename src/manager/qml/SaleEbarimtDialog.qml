import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// One e-receipt of an order: its title, the QR code of its data on white, and its lottery number
// and registered amount. A tap outside closes it.
OverlayPopup {
    id: root
    objectName: "saleEbarimtDialog"

    property string title
    property string qrData
    property string text

    contentItem: Rectangle {
        implicitWidth: 250 + 32
        implicitHeight: Math.min(flick.contentHeight + 32, root.parent ? root.parent.height - 48 : 600)
        color: Theme.background
        radius: 12

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: column.implicitHeight
            clip: true

            ColumnLayout {
                id: column
                width: 250
                spacing: 12

                MyText {
                    objectName: "ebarimtDialogTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: root.title
                    fontWeight: 700
                }
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 250
                    implicitHeight: 250
                    color: "white"
                    QrCode {
                        objectName: "ebarimtDialogQr"
                        anchors.centerIn: parent
                        width: 240
                        height: 240
                        text: root.qrData
                        color: "black"
                    }
                }
                MyText {
                    objectName: "ebarimtDialogText"
                    Layout.fillWidth: true
                    text: root.text
                    fontSize: 14
                    fontWeight: 600
                    lineHeightPx: 20
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
