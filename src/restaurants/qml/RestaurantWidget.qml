import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Devices
import Vurn.Restaurants

// The owner's restaurants tab. This page only names itself until the restaurant screen replaces
// it; it already opens, for the member's default restaurant, the branch list, the bank account and
// VAT sheets and the device list, and reads a device's pairing text into that device's detail.
Page {
    id: root
    objectName: "restaurantWidget"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("restaurants", Lang.language)
            font.pixelSize: 22
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "branchesButton"
            Layout.fillWidth: true
            leadingIcon: Icons.asset("location")
            mainAxisSize: "max"
            titleAlignment: Text.AlignHCenter
            title: Lang.get("branches", Lang.language)
            onTapped: RestaurantSheets.openBranches()
        }
        Button {
            objectName: "bankButton"
            Layout.fillWidth: true
            leadingIcon: Icons.card
            mainAxisSize: "max"
            titleAlignment: Text.AlignHCenter
            title: Lang.get("bank_settings", Lang.language)
            onTapped: RestaurantSheets.openBankInfo()
        }
        Button {
            objectName: "vatButton"
            Layout.fillWidth: true
            leadingIcon: Icons.receipt
            mainAxisSize: "max"
            titleAlignment: Text.AlignHCenter
            title: Lang.get("vat_settings", Lang.language)
            onTapped: RestaurantSheets.openVatInfo()
        }
        DevicesEntry {
            id: devicesEntry
        }
        Button {
            objectName: "devicesButton"
            Layout.fillWidth: true
            leadingIcon: Icons.phone
            mainAxisSize: "max"
            titleAlignment: Text.AlignHCenter
            title: Lang.get("device", Lang.language)
            onTapped: devicesEntry.openDevices()
        }
        Button {
            objectName: "scanDeviceButton"
            Layout.fillWidth: true
            leadingIcon: Icons.camera
            mainAxisSize: "max"
            titleAlignment: Text.AlignHCenter
            title: Lang.get("scan_qr_code", Lang.language)
            onTapped: devicesEntry.scan()
        }
    }
}
