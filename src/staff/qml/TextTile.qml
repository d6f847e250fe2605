import QtQuick
import Vurn.Core
import Vurn.Ui

// A labelled row of the staff sheets that turns into a text field when tapped: the label on the
// left, on the right a box 150 wide with the value as text, or the field while the row is the
// one being edited (the sheet's `editingKey` equals the label). Tapping the edited row ends the
// editing without clearing the text; submitting the field ends it too.
Rectangle {
    id: root

    property string label
    property string value
    property var sheet: null
    property string hint: ""
    property int inputType: Qt.ImhNone
    property var maskFunction: null
    property bool enabled: true
    readonly property bool editing: sheet !== null && sheet.editingKey === label

    signal changed(string text)

    height: 56
    color: Theme.onBackground

    MouseArea {
        anchors.fill: parent
        onClicked: root.sheet.editingKey = root.editing ? "i am must be unique so be unique" : root.label
    }
    MyText {
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 150 - 44
        text: root.label
        maxLines: 1
        elide: Text.ElideRight
    }
    Item {
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 150
        height: 40
        MyText {
            objectName: "tileValue"
            visible: !root.editing
            anchors.fill: parent
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: root.value
            maxLines: 1
            elide: Text.ElideLeft
        }
        MyTextField {
            id: field
            objectName: "tileField"
            visible: root.editing
            anchors.fill: parent
            horizontalAlignment: TextInput.AlignRight
            filled: false
            contentLeftPadding: 0
            contentRightPadding: 0
            contentTopPadding: 8
            contentBottomPadding: 8
            hintText: root.hint
            keyboardType: root.inputType
            enabled: root.enabled
            onTextEdited: {
                const kept = typeof root.maskFunction === "function" ? root.maskFunction(text) : text
                root.changed(kept)
                if (kept !== text)
                    text = kept
            }
            onAccepted: root.sheet.editingKey = "i am must be unique"
        }
    }
    onEditingChanged: {
        if (!editing)
            return
        if (field.text !== root.value)
            field.text = root.value
        field.forceActiveFocus()
    }
}
