import QtQuick
import Vurn.Ui
import Vurn.Staff

// A time of day "HH:mm" on the staff screens: right-aligned, hint "00:00", at most five
// characters, hours 00 to 23. The owner holds the text: `value` shows, edited(text) follows every
// edit, focusLost() comes when the focus leaves (the owner completes the text then).
MyTextField {
    id: root

    property string value
    signal edited(string text)
    signal focusLost()

    text: value
    hintText: "00:00"
    maxLength: 5
    horizontalAlignment: TextInput.AlignRight
    validator: TimeMaskValidator {}
    keyboardType: Qt.ImhDigitsOnly
    filled: false
    contentLeftPadding: 0
    contentRightPadding: 0
    contentTopPadding: 8
    contentBottomPadding: 8
    onTextEdited: root.edited(text)
    onValueChanged: if (text !== value) text = value
    onActiveFocusChanged: {
        if (!activeFocus)
            root.focusLost()
        else if (text === "00:00")
            selectAll() // typing replaces the empty time
    }
}
