import QtQuick
import Vurn.Ui

// A label on the left and its value on the right, both bold, the value in the accent colour.
Item {
    id: root
    objectName: "labelValueRow"

    property string label
    property string value

    implicitWidth: 320
    implicitHeight: Math.max(labelText.height, valueText.height) + 8

    MyText {
        id: labelText
        objectName: "rowLabel"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        fontWeight: 700
    }
    MyText {
        id: valueText
        objectName: "rowValue"
        anchors.right: parent.right
        anchors.left: labelText.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: root.value
        fontWeight: 700
        color: Theme.darkTeal
        maxLines: 1
    }
}
