import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The restaurant's payout bank account: the bank, the account number, the holder, the sign-in
// password and the save button. BankInfoSheetModel decides; this sheet lays it out.
BottomSheet {
    id: root
    objectName: "bankInfoSheet"

    required property BankInfoSheetModel sheetModel
    readonly property real sideMargin: root.columnMargin

    share: 0
    bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    Connections {
        target: root.sheetModel
        function onCloseRequested(answer) { root.finish(answer) }
        function onPasswordFocusRequested() { passwordField.field.forceActiveFocus() }
        function onFocusCleared() { passwordField.field.focus = false }
    }

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: column.implicitHeight + 16

        Column {
            id: column
            width: parent.width
            spacing: 0

            ModalAppBar {
                width: parent.width
                title: Lang.get("bank_settings", Lang.language)
                subTitle: Lang.get("bank_settings_hint", Lang.language)
            }

            Item { width: 1; height: 8 }

            DefaultTile {
                objectName: "bankRow"
                width: parent.width
                marginLeft: root.sideMargin
                marginRight: root.sideMargin
                leadingType: "icon"
                leadingIcon: Icons.card
                leadingSize: 48
                title: Lang.get("bank", Lang.language)
                showTrailingIcon: true
                // The title is one short word: a bank's long name may take the rest of the row.
                trailingWidth: Math.max(Math.min(220, width / 2), width - 200)
                trailing: Component {
                    TileTrailingText {
                        objectName: "bankText"
                        text: root.sheetModel ? root.sheetModel.bankText : ""
                    }
                }
                onTapped: root.sheetModel.chooseBank()
            }
            DefaultTile {
                objectName: "accountRow"
                width: parent.width
                marginLeft: root.sideMargin
                marginRight: root.sideMargin
                title: Lang.get("account_number", Lang.language)
                showTrailingIcon: true
                trailingWidth: Math.min(220, width / 2)
                trailing: Component {
                    TileTrailingText {
                        objectName: "accountText"
                        text: root.sheetModel ? root.sheetModel.accountNumber : ""
                    }
                }
                onTapped: root.sheetModel.editAccount()
            }
            DefaultTile {
                objectName: "holderRow"
                width: parent.width
                marginLeft: root.sideMargin
                marginRight: root.sideMargin
                title: Lang.get("account_name", Lang.language)
                showTrailingIcon: true
                trailingWidth: Math.min(220, width / 2)
                trailing: Component {
                    TileTrailingText {
                        objectName: "holderText"
                        text: root.sheetModel ? root.sheetModel.holderName : ""
                    }
                }
                onTapped: root.sheetModel.editHolder()
            }

            Item {
                width: parent.width
                height: passwordField.height + 16
                PasswordField {
                    id: passwordField
                    objectName: "passwordField"
                    x: root.sideMargin
                    y: 8
                    width: parent.width - 2 * root.sideMargin
                    topRadius: 8
                    hintText: Lang.get("login_password", Lang.language)
                    obscure: root.sheetModel ? root.sheetModel.obscure : true
                    text: root.sheetModel ? root.sheetModel.password : ""
                    fillColor: Theme.onBackground
                    onChanged: typed => root.sheetModel.password = typed
                    onToggled: root.sheetModel.toggleObscure()
                }
            }

            Item {
                width: parent.width
                height: saveButton.height + 16
                NextButton {
                    id: saveButton
                    objectName: "saveButton"
                    x: root.sideMargin
                    y: 8
                    width: parent.width - 2 * root.sideMargin
                    title: Lang.get("save", Lang.language).toUpperCase()
                    isActive: root.sheetModel ? root.sheetModel.canSave : false
                    onTapped: root.sheetModel.save()
                }
            }
        }
    }
}
