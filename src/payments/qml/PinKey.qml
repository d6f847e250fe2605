import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Payments

// One key of the PIN pad; a key without a label is a blank, disabled key.
Rectangle {
    id: key
    objectName: label === "" ? "" : "pinKey_" + label

    property string label
    property PinCodeScreenModel pad
    property string iconSource: ""
    property color keyColor: "white"
    property color textColor: "white"

    radius: 12
    color: keyColor
    border.width: 1
    border.color: "#E9ECF1"
    enabled: label !== ""

    Label {
        anchors.centerIn: parent
        visible: key.iconSource === ""
        text: key.label
        font.pixelSize: 25
        font.bold: true
        color: key.textColor
    }
    SvgIcon {
        anchors.centerIn: parent
        visible: key.iconSource !== ""
        source: key.iconSource
        size: 25
        color: key.enabled ? "white" : "black"
    }
    MouseArea {
        anchors.fill: parent
        enabled: key.enabled
        onClicked: if (key.pad) key.pad.press(key.label)
    }
}
