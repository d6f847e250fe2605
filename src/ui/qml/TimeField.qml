import QtQuick
import Vurn.Ui

// A time field "HH:mm": a label over a field with the hint "00:00", the time mask, at most five
// characters and a cross that empties it and gives it the focus. The caller owns the text:
// `value` is shown, edited(text) follows every edit and focusLost() comes when the focus leaves.
Column {
    id: root

    property string label
    property string value
    property alias field: field

    signal edited(string text)
    signal focusLost()

    spacing: 6

    MyText {
        text: root.label
        fontSize: 14
        fontWeight: 500
    }
    MyTextField {
        id: field
        objectName: root.objectName + "Input"
        width: root.width
        text: root.value
        hintText: "00:00"
        maxLength: 5
        validator: TimeMaskValidator {}
        keyboardType: Qt.ImhDigitsOnly
        fillColor: Theme.onBackground
        onTextEdited: root.edited(text)
        onActiveFocusChanged: if (!activeFocus) root.focusLost()
        suffixIcon: Component {
            Item {
                objectName: root.objectName + "Clear"
                width: 36
                height: 36
                SvgIcon { anchors.centerIn: parent; source: Icons.close; size: 18 }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        field.clear()
                        root.edited("")
                        field.forceActiveFocus()
                    }
                }
            }
        }
    }
}
