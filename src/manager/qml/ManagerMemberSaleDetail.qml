import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core

// The detail of one order, opened with the order's id alone. This page only names itself and
// the order until the sales screens replace it.
Page {
    id: root
    objectName: "managerMemberSaleDetail"

    // The order's id.
    required property string saleId

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("order_detail", Lang.language)
            font.pixelSize: 22
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "saleIdText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.saleId
            font.pixelSize: 16
            wrapMode: Text.WrapAnywhere
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
    }
}
