import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The confirmation body: the text naming the pending phone and four code cells; a complete code
// starts the approval and the sign-in (SignUpConfirmModel).
Item {
    id: root
    objectName: "signUpConfirm"

    required property LoginModel host
    readonly property alias model: vm

    implicitHeight: column.implicitHeight

    SignUpConfirmModel {
        id: vm
        host: root.host
        onFocusRequested: field => {
            if (field === "code")
                codeFields.focusInput()
            else
                root.forceActiveFocus()
        }
    }
    PinCodeController { id: code }
    Component.onCompleted: Qt.callLater(vm.start)

    Column {
        id: column
        width: parent.width
        spacing: 16

        MyText {
            objectName: "confirmText"
            width: parent.width
            text: vm.prompt
            fontSize: 12
            lineHeightPx: 18
            color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64)
            horizontalAlignment: Text.AlignHCenter
        }
        PinCodeFields {
            id: codeFields
            objectName: "codeFields"
            anchors.horizontalCenter: parent.horizontalCenter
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
        MyText {
            objectName: "errorText"
            visible: vm.error !== ""
            width: parent.width
            text: vm.error
            fontSize: 12
            lineHeightPx: 16
            color: Theme.error
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
