import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account
import Vurn.Inventory

// The inventory's sign-in page (InventoryPageModel): a spinner while the has-inventory check
// runs, then the employee sign-in form, or the administrator's registration form for a
// restaurant without an inventory. A sign-in replaces the page with the home menu.
Page {
    id: root
    objectName: "inventoryPage"

    property var master: null
    property bool hasMaster: false
    readonly property alias model: vm

    InventoryPageModel {
        id: vm
        master: root.master
        hasMaster: root.hasMaster
        onReplaceRequested: (page, properties) => {
            if (root.StackView.view)
                root.StackView.view.replace(root, page, properties)
        }
    }

    Component.onCompleted: vm.start()

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        title: Lang.get("inventory_title", Lang.language)
    }

    Spinner {
        objectName: "inventoryPageSpinner"
        anchors.centerIn: parent
        visible: vm.loading
    }

    Column {
        id: loginForm
        objectName: "loginForm"
        visible: !vm.loading && vm.hasInventory
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 16

        MyText {
            objectName: "loginHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: vm.heading
            fontSize: 20
            fontWeight: 700
        }
        PhoneField {
            id: phoneField
            objectName: "inventoryPhoneField"
            width: parent.width
            labelText: Lang.get("inventory_sign_in_phone", Lang.language)
            onEdited: text => phoneField.setText(vm.editPhone(text))
            onCleared: {
                phoneField.setText("")
                phoneField.field.forceActiveFocus()
            }
        }
        PasswordField {
            id: passwordField
            objectName: "inventoryPasswordField"
            width: parent.width
            topRadius: 8
            hintText: Lang.get("password", Lang.language)
            property bool hidden: true
            obscure: hidden
            onToggled: hidden = !hidden
        }
        NextButton {
            objectName: "inventorySignIn"
            title: Lang.get("inventory_sign_in", Lang.language)
            onTapped: vm.signIn(phoneField.text, passwordField.text)
        }
    }

    Column {
        id: createForm
        objectName: "createForm"
        visible: !vm.loading && !vm.hasInventory
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 16

        MyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("inventory_register_note", Lang.language)
            color: Theme.outline
        }
        LabelValueRow {
            objectName: "memberNameRow"
            width: parent.width
            label: Lang.get("inventory_user_name", Lang.language)
            value: vm.memberName
        }
        LabelValueRow {
            objectName: "memberPhoneRow"
            width: parent.width
            label: Lang.get("inventory_sign_in_phone_row", Lang.language)
            value: vm.memberPhone
        }
        PasswordField {
            id: newPasswordField
            objectName: "inventoryNewPasswordField"
            width: parent.width
            topRadius: 8
            hintText: Lang.get("password", Lang.language)
            property bool hidden: true
            obscure: hidden
            onToggled: hidden = !hidden
        }
        NextButton {
            objectName: "inventoryRegister"
            title: Lang.get("inventory_register", Lang.language)
            onTapped: vm.registerAdmin(newPasswordField.text)
        }
    }

    InventoryToast {}
}
