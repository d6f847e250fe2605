import QtQuick
import Vurn.Ui

// The e-mail sheet: save starts disabled and follows every change of the field (its text, its
// cursor or its selection), enabled exactly when the whole text is an e-mail address.
TextSheetFrame {
    id: root
    objectName: "emailSheet"

    property string hint
    property string text

    canSave: entry.canSave
    onSaveTapped: root.finish(entry.text)
    onOpened: field.forceActiveFocus()

    EmailEntry {
        id: entry
        Component.onCompleted: open(root.text)
    }

    MyTextField {
        id: field
        objectName: "emailField"
        width: parent.width
        hintText: root.hint
        text: root.text
        capitalization: Qt.ImhNone
        keyboardType: Qt.ImhEmailCharactersOnly
        onTextEdited: entry.fieldChanged(field.text)
        onCursorPositionChanged: if (root.opened) entry.fieldChanged(field.text)
        onSelectedTextChanged: if (root.opened) entry.fieldChanged(field.text)
        onAccepted: if (entry.canSave) root.finish(entry.text)
        suffixIcon: Component {
            MyIconButton {
                objectName: "emailClear"
                icon.source: Icons.closeCircle
                icon.width: 20
                iconPadding: 10
                onTapped: {
                    field.text = ""
                    entry.clear()
                }
            }
        }
    }
}
