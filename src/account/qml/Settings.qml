import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Devices
import Vurn.Account

// The settings tab, also opened as a pushed page by the kiosk. Until the settings screen
// replaces it, this page names itself and opens the account screen (while nobody is signed in),
// restaurant creation, the profile and the wallet (for a signed-in member), the terms, the VAT
// page, support, contact, the language sheet and, on a device with branch roles, the role sheet.
Page {
    id: root
    objectName: "settings"

    // Shown as a pushed page with a back button; the home shell's tab leaves it false.
    property bool showBackButton: false
    // The branch whose sales the workbook download asks for; "" in the home shell's tab.
    property string branchId: ""
    property string text: ""

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("settings", Lang.language).toUpperCase()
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
        DefaultTile {
            objectName: "loginRow"
            // Signed out: the way to the account screen.
            visible: AppState.userToken === ""
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.person
            title: Lang.get("login", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openLogin()
        }
        DefaultTile {
            objectName: "createRestaurantRow"
            visible: AppState.userToken !== ""
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.briefcase
            title: Lang.get("create_restaurant", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openRestaurantCreate()
        }
        DefaultTile {
            objectName: "termsRow"
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.info
            title: Lang.get("term_and_condition", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openTerms()
        }
        DefaultTile {
            objectName: "vatRow"
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.receipt
            title: Lang.get("vat_connect", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openVatSettings()
        }
        DefaultTile {
            objectName: "profileRow"
            visible: AppState.userToken !== ""
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.person
            title: Lang.get("personal_information", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openProfile()
        }
        DefaultTile {
            objectName: "walletRow"
            visible: AppState.userToken !== ""
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.asset("wallet")
            title: Lang.get("wallet", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openWallet()
        }
        DefaultTile {
            objectName: "supportRow"
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.asset("help")
            title: Lang.get("support", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openSupport()
        }
        DefaultTile {
            objectName: "contactRow"
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.phone
            title: Lang.get("contact", Lang.language)
            showTrailingIcon: true
            onTapped: AccountScreens.openContact()
        }
        DefaultTile {
            objectName: "languageRow"
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.settings
            title: Lang.get("change_language", Lang.language)
            showTrailingIcon: true
            onTapped: OverlayBridge.openKind(OverlayBridge.LanguageSheet, {}, true)
            onLongPressed: PrinterScreens.openTestPage()
        }
        DefaultTile {
            objectName: "roleRow"
            visible: DeviceHub.branchMembers.count > 0
            Layout.fillWidth: true
            leadingType: "icon"
            leadingIcon: Icons.kiosk
            title: Lang.get("switch_system_mode", Lang.language)
            showTrailingIcon: true
            onTapped: OverlayBridge.open("qrc:/Vurn/Devices/qml/DeviceMembersSheet.qml", {}, true)
        }
    }
}
