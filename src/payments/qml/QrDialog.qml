import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering
import Vurn.Payments

// The QR code of a payment-service invoice. It closes itself once the order is paid, ready or
// completed (QrDialogModel), and the payment hub closes it after a partial QR payment.
OverlayPopup {
    id: root
    objectName: "qrDialog"

    property string title
    property string data

    QrDialogModel {
        id: vm
        onCloseRequested: root.finish("")
    }
    Component.onCompleted: if (vm.orderPaid) root.finish("")

    contentItem: Rectangle {
        implicitWidth: 300
        implicitHeight: column.implicitHeight
        radius: 16
        color: Theme.background

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            MyText {
                objectName: "qrDialogTitle"
                visible: root.title.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                text: root.title
                fontSize: 20
                fontWeight: 700
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            QrCode {
                objectName: "qrDialogCode"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: root.title.length > 0 ? 16 : 48
                Layout.bottomMargin: 48
                Layout.preferredWidth: 200
                Layout.preferredHeight: 200
                text: root.data
                color: Theme.tertiary.a > 0 ? Theme.tertiary : Theme.secondary
            }
        }
    }
}
