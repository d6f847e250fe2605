import QtQuick
import Vurn.Ui

// A MyTextField in a padded box, for forms.
Item {
    id: root

    property alias field: field
    property alias text: field.text
    property real padding: 0
    property real margin: 0
    property alias labelFontSize: field.labelFontSize
    property alias prefixIcon: field.prefixIcon
    property alias suffixIcon: field.suffixIcon
    property alias labelText: field.labelText
    property alias hintText: field.hintText
    property alias keyboardType: field.keyboardType
    property alias action: field.action
    property alias borderRadius: field.borderRadius
    property alias topRadius: field.topRadius
    property alias bottomRadius: field.bottomRadius
    property alias secureTxt: field.secureTxt
    property alias inputMask: field.inputMask
    property alias validator: field.validator
    property alias fillColor: field.fillColor
    property alias floatingLabelBehavior: field.floatingLabelBehavior
    property alias contentLeftPadding: field.contentLeftPadding
    property alias contentRightPadding: field.contentRightPadding

    signal changed(string text)

    implicitWidth: field.implicitWidth + 2 * (padding + margin)
    implicitHeight: field.implicitHeight + 2 * (padding + margin)

    MyTextField {
        id: field
        objectName: "textFieldWidgetField"
        anchors.fill: parent
        anchors.margins: root.padding + root.margin
        enabled: root.enabled
        labelFontSize: 16
        onChanged: text => root.changed(text)
    }
}
