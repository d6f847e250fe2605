import QtQuick
import Vurn.Ui

// The one-line text sheet: a field with a clear icon and the save button, enabled while the
// field holds text; save closes the sheet with the text as typed.
TextSheetFrame {
    id: root
    objectName: "textFieldSheet"

    property string hint
    property string text
    property int capitalization: Qt.ImhNone
    property int keyboardType: Qt.ImhMultiLine
    property bool isNotZero: false
    property bool secure: false
    property string maskPattern
    property var maskFilter: ({})
    property string allowedCharacters

    canSave: entry.canSave
    onSaveTapped: root.finish(entry.text)
    onOpened: {
        field.forceActiveFocus()
        field.cursorPosition = field.text.length
    }

    TextEntry {
        id: entry
        isNotZero: root.isNotZero
        maskPattern: root.maskPattern
        maskFilter: root.maskFilter
        allowedCharacters: root.allowedCharacters
        Component.onCompleted: open(root.text)
    }

    MyTextField {
        id: field
        objectName: "textFieldSheetField"
        width: parent.width
        // The title names the field.
        Accessible.name: root.title
        hintText: root.hint
        text: root.text
        capitalization: root.capitalization
        keyboardType: root.keyboardType
        secureTxt: root.secure
        onTextEdited: {
            const kept = entry.edited(field.text)
            if (kept !== field.text)
                field.text = kept
        }
        onAccepted: if (entry.canSave) root.finish(entry.text)
        suffixIcon: Component {
            MyIconButton {
                objectName: "textFieldClear"
                icon.source: Icons.closeCircle
                icon.width: 20
                iconPadding: 10
                onTapped: {
                    entry.clear()
                    field.text = ""
                }
            }
        }
    }
}
