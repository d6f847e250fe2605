import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The sign-in body: the phone, then (while it is valid) the password and the login button; the
// remember and forgot buttons under the fields. SignInModel holds the texts and the rules.
Item {
    id: root
    objectName: "signIn"

    required property LoginModel host
    readonly property alias model: vm

    implicitHeight: column.implicitHeight

    SignInModel {
        id: vm
        host: root.host
        onChanged: {
            phoneField.setText(vm.phone)
            if (passwordField.text !== vm.password)
                passwordField.text = vm.password
        }
        onFocusRequested: field => {
            if (field === "phone")
                phoneField.field.forceActiveFocus()
            else if (field === "password")
                Qt.callLater(() => passwordField.field.forceActiveFocus())
        }
    }
    // After the first frame.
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
            width: parent.width
            height: 1
            color: Theme.outlineVariant
            opacity: 0.4
        }
        PasswordField {
            id: passwordField
            objectName: "passwordField"
            visible: vm.phoneValid
            width: parent.width
            labelText: Lang.get("password", Lang.language)
            hintText: ""
            obscure: vm.passwordHidden
            onToggled: vm.togglePasswordHidden()
            onChanged: text => vm.editPassword(text)
        }
        Item {
            width: parent.width
            height: 48
            Button {
                objectName: "rememberButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                backgroundColor: "transparent"
                title: Lang.get("remember_me", Lang.language)
                fontSize: 12
                lineHeight: 16
                fontColor: vm.rememberPassword ? Theme.outline
                                                  : Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.5)
                leadingIcon: vm.rememberPassword ? Icons.checkboxOn : Icons.checkboxOff
                leadingIconSize: 20
                leadingPadding: 4
                titlePadding: 6
                onTapped: vm.toggleRemember()
            }
            Button {
                objectName: "forgotButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                backgroundColor: "transparent"
                title: Lang.get("forgot_password", Lang.language)
                fontSize: 12
                lineHeight: 16
                titlePadding: 6
                onTapped: vm.forgot()
            }
        }
        MyText {
            objectName: "errorText"
            visible: vm.error !== ""
            width: parent.width
            text: vm.error
            fontSize: 12
            lineHeightPx: 16
            color: Theme.error
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            bottomPadding: 12
        }
        Item { width: 1; height: 12; visible: vm.phoneValid }
        NextButton {
            objectName: "loginButton"
            visible: vm.phoneValid
            width: parent.width
            title: Lang.get("login", Lang.language)
            onTapped: vm.signIn()
        }
    }
}
