import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The sign-up body: the phone, then (while it is valid) the password typed twice, the rule text
// while they are not acceptable, and the sign-up button. SignUpModel holds the texts and rules.
Item {
    id: root
    objectName: "signUp"

    required property LoginModel host
    readonly property alias model: vm

    implicitHeight: column.implicitHeight

    SignUpModel {
        id: vm
        host: root.host
        onChanged: {
            phoneField.setText(vm.phone)
            if (passwordField.text !== vm.password)
                passwordField.text = vm.password
            if (againField.text !== vm.passwordAgain)
                againField.text = vm.passwordAgain
        }
        onFocusRequested: field => {
            if (field === "phone")
                phoneField.field.forceActiveFocus()
            else if (field === "password")
                Qt.callLater(() => passwordField.field.forceActiveFocus())
        }
    }
    Component.onCompleted: Qt.callLater(vm.start)

    Column {
        id: column
        width: parent.width
        spacing: 0

        PhoneField {
            id: phoneField
            objectName: "phoneField"
            width: parent.width
            topRadius: 8
            bottomRadius: vm.phoneValid ? 0 : 8
            onEdited: text => phoneField.setText(vm.editPhone(text))
            onCleared: vm.clearPhone()
        }
        Rectangle {
            visible: vm.phoneValid
            width: parent.width; height: 1
            color: Theme.outlineVariant; opacity: 0.4
        }
        PasswordField {
            id: passwordField
            objectName: "passwordField"
            visible: vm.phoneValid
            width: parent.width
            bottomRadius: 0
            labelText: Lang.get("password", Lang.language)
            hintText: ""
            obscure: vm.passwordsHidden
            onToggled: vm.togglePasswordsHidden()
            onChanged: text => vm.editPassword(text)
        }
        Rectangle {
            visible: vm.phoneValid
            width: parent.width; height: 1
            color: Theme.outlineVariant; opacity: 0.4
        }
        PasswordField {
            id: againField
            objectName: "passwordAgainField"
            visible: vm.phoneValid
            width: parent.width
            labelText: Lang.get("password_again", Lang.language)
            hintText: ""
            obscure: vm.passwordsHidden
            onToggled: vm.togglePasswordsHidden()
            onChanged: text => vm.editPasswordAgain(text)
        }
        MyText {
            objectName: "passwordRuleText"
            visible: vm.phoneValid && !vm.passwordsAcceptable
            width: parent.width
            topPadding: 8
            text: Lang.get("password_rule_info", Lang.language)
            fontSize: 11
            lineHeightPx: 15
            color: Theme.error
        }
        MyText {
            objectName: "errorText"
            visible: vm.error !== ""
            width: parent.width
            topPadding: 8
            text: vm.error
            fontSize: 12
            lineHeightPx: 16
            color: Theme.error
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 18; visible: vm.phoneValid }
        NextButton {
            objectName: "signUpButton"
            visible: vm.phoneValid
            width: parent.width
            isActive: vm.canSignUp
            title: Lang.get("signUp", Lang.language)
            onTapped: vm.signUp()
        }
    }
}
