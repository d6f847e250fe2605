import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The password sheet: the current password, the new one and its repeat (one show/hide flag for
// all three), the four rules of the new password as it is typed, and the save button, active
// only while every rule holds and the repeat equals the new password. ProfilePasswordModel
// decides and saves; an action handed in (saveAction) replaces the account's own change.
BottomSheet {
    id: root
    objectName: "profilePasswordSheet"

    property QtObject saveAction: null
    readonly property alias model: passwords

    ProfilePasswordModel {
        id: passwords
        saveAction: root.saveAction
        onFinished: root.finish("done")
    }

    onOpened: current.forceActiveFocus()

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.onBackground
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(16, parent.height)
            color: Theme.onBackground
        }
    }

    // The show/hide icon at the end of each field.
    component HideToggle: MyIconButton {
        objectName: "passwordHideToggle"
        icon.source: passwords.hidden ? Icons.eyeOff : Icons.eye
        icon.width: 20
        iconPadding: 10
        onTapped: passwords.toggleHidden()
    }

    contentItem: Column {
        width: root.width
        bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

        ModalAppBar {
            width: parent.width
            title: Lang.get("password", Lang.language)
        }

        Column {
            x: 16
            width: parent.width - 32
            topPadding: 8
            spacing: 12

            MyTextField {
                id: current
                objectName: "currentPasswordField"
                width: parent.width
                hintText: Lang.get("old_password", Lang.language)
                secureTxt: passwords.hidden
                capitalization: Qt.ImhNoAutoUppercase
                suffixIcon: Component { HideToggle {} }
                onAccepted: fresh.forceActiveFocus()
            }
            MyTextField {
                id: fresh
                objectName: "newPasswordField"
                width: parent.width
                hintText: Lang.get("new_password", Lang.language)
                secureTxt: passwords.hidden
                capitalization: Qt.ImhNoAutoUppercase
                suffixIcon: Component { HideToggle {} }
                onTextEdited: passwords.edited(fresh.text, repeat.text)
                onAccepted: repeat.forceActiveFocus()
            }
            MyTextField {
                id: repeat
                objectName: "repeatPasswordField"
                width: parent.width
                hintText: Lang.get("password_again", Lang.language)
                secureTxt: passwords.hidden
                capitalization: Qt.ImhNoAutoUppercase
                suffixIcon: Component { HideToggle {} }
                onTextEdited: passwords.edited(fresh.text, repeat.text)
                onAccepted: passwords.save(current.text, fresh.text)
            }

            Column {
                objectName: "passwordRules"
                width: parent.width
                topPadding: 4
                spacing: 8
                Repeater {
                    model: passwords.rules
                    delegate: Row {
                        required property var modelData
                        required property int index
                        objectName: "passwordRule_" + index
                        spacing: 8
                        readonly property color tint: modelData.met ? "#1E9E4A" : Theme.error
                        SvgIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 20
                            source: modelData.met ? Icons.checkCircle : Icons.closeCircle
                            color: parent.tint
                        }
                        MyText {
                            anchors.verticalCenter: parent.verticalCenter
                            width: root.width - 32 - 28
                            text: modelData.label
                            color: parent.tint
                            fontSize: 14
                            lineHeightPx: 20
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: saveButton.height + 32
            NextButton {
                id: saveButton
                objectName: "passwordSave"
                x: 16
                y: 16
                width: parent.width - 32
                title: Lang.get("update", Lang.language).toUpperCase()
                isActive: passwords.canSave
                onTapped: if (passwords.canSave) passwords.save(current.text, fresh.text)
            }
        }
    }
}
