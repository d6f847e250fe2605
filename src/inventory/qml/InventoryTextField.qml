import QtQuick
import QtQuick.Controls
import Vurn.Ui

// The inventory's form field (textFormField): underlined, with its label and first text; a
// decimal keyboard when isNumber. It checks nothing; save() hands its text to saved(text).
Item {
    id: root
    objectName: "inventoryTextField"

    property string label
    property string initialText
    property bool isNumber: false
    property alias text: field.text
    property alias field: field

    signal saved(string text)

    function save() { root.saved(field.text) }

    implicitWidth: 320
    implicitHeight: field.implicitHeight

    TextField {
        id: field
        objectName: "formField"
        width: root.width
        text: root.initialText
        placeholderText: root.label
        inputMethodHints: root.isNumber ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.outline
        background: Rectangle {
            color: "transparent"
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: field.activeFocus ? 2 : 1
                color: field.activeFocus ? Theme.darkTeal : Theme.outlineVariant
            }
        }
    }
}
