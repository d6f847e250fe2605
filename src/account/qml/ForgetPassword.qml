import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The recovery body in its three steps: the phone with the continue button, the code cells, and
// the new password typed twice with the save button (ForgetPasswordModel).
Item {
    id: root
    objectName: "forgetPassword"

    required property LoginModel host
    readonly property alias model: vm

    implicitHeight: column.implicitHeight

    ForgetPasswordModel {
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
            else if (field === "code")
                Qt.callLater(() => codeLoader.item && codeLoader.item.focusInput())
            else if (field === "newPassword")
                Qt.callLater(() => passwordField.field.forceActiveFocus())
        }
    }
    Component.onCompleted: Qt.callLater(vm.start)

    readonly property bool phoneStep: !vm.codeStep && !vm.passwordStep

    Column {
        id: column
        width: parent.width
        spacing: 0

        // The phone step.
        PhoneField {
            id: phoneField
            objectName: "phoneField"
            visible: root.phoneStep
            width: parent.width
            clearable: false
            onEdited: text => phoneField.setText(vm.editPhone(text))
        }
        Item { width: 1; height: 24; visible: root.phoneStep }
        NextButton {
            objectName: "continueButton"
            visible: root.phoneStep
            width: parent.width
            isActive: vm.phoneValid
            title: Lang.get("continue", Lang.language)
            onTapped: vm.continueTapped()
        }

        // The code step: the cells are made for it (a fresh entry each time).
        MyText {
            objectName: "codeText"
            visible: vm.codeStep
            width: parent.width
            bottomPadding: 16
            text: vm.codePrompt
            fontSize: 14
            fontWeight: 500
            lineHeightPx: 20
            color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64)
            horizontalAlignment: Text.AlignHCenter
        }
        Loader {
            id: codeLoader
            active: vm.codeStep
            visible: active
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: Item {
                function focusInput() { cells.focusInput() }
                implicitWidth: cells.implicitWidth
                implicitHeight: cells.implicitHeight
                PinCodeController { id: code }
                PinCodeFields {
                    id: cells
                    objectName: "codeFields"
                    controller: code
                    length: 4
                    fieldWidth: 56
                    fieldHeight: 56
                    borderRadius: 8
                    fontSize: 30
                    fontWeight: 700
                    keyboardType: "number"
                    animationDuration: 180
                    onCompleted: value => vm.codeCompleted(value)
                }
            }
        }

        // The password step.
        PasswordField {
            id: passwordField
            objectName: "newPasswordField"
            visible: vm.passwordStep
            width: parent.width
            bottomRadius: 0
            labelText: Lang.get("new_password", Lang.language)
            hintText: ""
            obscure: vm.passwordsHidden
            onToggled: vm.togglePasswordsHidden()
            onChanged: text => vm.editPassword(text)
        }
        Rectangle {
            visible: vm.passwordStep
            width: parent.width; height: 1
            color: Theme.outlineVariant; opacity: 0.4
        }
        PasswordField {
            id: againField
            objectName: "passwordAgainField"
            visible: vm.passwordStep
            width: parent.width
            labelText: Lang.get("password_again", Lang.language)
            hintText: ""
            obscure: vm.passwordsHidden
            onToggled: vm.togglePasswordsHidden()
            onChanged: text => vm.editPasswordAgain(text)
        }
        MyText {
            objectName: "passwordRuleText"
            visible: vm.passwordStep && vm.phoneValid && !vm.passwordsAcceptable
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
        Item { width: 1; height: 18; visible: vm.passwordStep }
        NextButton {
            objectName: "saveButton"
            visible: vm.passwordStep
            width: parent.width
            isActive: vm.canSave
            title: Lang.get("save", Lang.language)
            onTapped: vm.save()
        }
    }
}
