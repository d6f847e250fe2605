import QtQuick
import Vurn.Ui
import QtQuick.Layouts

// A label and a number in one row: the given value when there is one, otherwise an input.
Item {
    id: root

    property string label
    property string hintText
    property string valueText
    property alias text: field.text
    property alias field: field
    property alias inputMask: field.inputMask
    property alias validator: field.validator

    signal changed(string text)

    implicitWidth: 360
    implicitHeight: 56

    Rectangle {
        z: 1
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.grey
    }

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: 1
        spacing: 8

        MyText {
            objectName: "calculatorLabel"
            text: root.label
            fontSize: 16
            fontWeight: 400
            letterSpacing: 0.1
            lineHeightPx: 24
            wrapMode: Text.NoWrap
        }

        Item { Layout.fillWidth: true; visible: root.valueText !== "" }

        MyText {
            objectName: "calculatorValue"
            visible: root.valueText !== ""
            text: root.valueText
            fontSize: 16
            fontWeight: 400
            color: Theme.grey
            wrapMode: Text.NoWrap
            Layout.rightMargin: 20
        }

        MyTextField {
            id: field
            objectName: "calculatorField"
            visible: root.valueText === ""
            Layout.fillWidth: true
            hintText: root.hintText
            hintColor: Theme.grey
            contentTopPadding: 8
            contentBottomPadding: 8
            horizontalAlignment: TextInput.AlignRight
            keyboardType: Qt.ImhFormattedNumbersOnly
            onChanged: text => root.changed(text)
        }
    }
}
