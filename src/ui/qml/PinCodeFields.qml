import QtQuick
import Vurn.Ui

// A short code as a row of character cells over one hidden input. The controller (a
// PinCodeController, owned by the caller) holds the text and the rules; typing into the input
// and setting controller.text from outside have the same effect. completed(code) comes once per
// new complete code.
Item {
    id: root

    required property PinCodeController controller
    property int length: 4
    // "square", "top", "left", "right", "bottom", "leftRight" or "topBottom".
    property string fieldBorderStyle: "square"
    property real borderWidth: 1
    property real activeBorderWidth: 2
    property color inactiveColor: Theme.outline
    property color activeColor: Theme.secondary
    property real fieldHeight: 56
    property real fieldWidth: 56
    property real borderRadius: 0
    property bool enabled: true
    property bool upperCase: false
    property bool obscureText: false
    property string obscureCharacter: "*"
    property real cellMargin: 0
    property real cellPadding: 0
    property real fontSize: 30
    property int fontWeight: 700
    property color textColor: Theme.outline
    // "number", "text" or "none".
    property string keyboardType: "number"
    property bool unfocusOnComplete: false
    property int animationDuration: 180

    signal completed(string code)

    // Puts the keyboard focus into the hidden input.
    function focusInput() { input.forceActiveFocus() }

    implicitWidth: cells.implicitWidth
    implicitHeight: Math.max(30, cells.implicitHeight) + 16

    Binding { target: root.controller; property: "length"; value: root.length }
    Binding { target: root.controller; property: "enabled"; value: root.enabled }
    Binding { target: root.controller; property: "upperCase"; value: root.upperCase }
    Binding { target: root.controller; property: "obscureText"; value: root.obscureText }
    Binding { target: root.controller; property: "obscureCharacter"; value: root.obscureCharacter }
    Binding { target: root.controller; property: "unfocusOnComplete"; value: root.unfocusOnComplete }
    Binding { target: root.controller; property: "focused"; value: input.activeFocus }

    Connections {
        target: root.controller
        function onCompleted(code) { root.completed(code) }
        function onFocusReleased() { input.focus = false }
        function onTextChanged() {
            if (input.text !== root.controller.text)
                input.text = root.controller.text
        }
    }

    // The input that takes the typed text: under the cells, invisible and not touchable.
    TextInput {
        id: input
        objectName: "pinCodeInput"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        width: 1
        height: 1
        opacity: 0
        enabled: root.enabled
        cursorVisible: false
        selectByMouse: false
        font.pixelSize: 1
        inputMethodHints: root.keyboardType === "number" ? Qt.ImhDigitsOnly
                        : root.keyboardType === "none" ? (Qt.ImhNoPredictiveText | Qt.ImhHiddenText)
                        : Qt.ImhNoPredictiveText
        text: root.controller.text
        onTextChanged: if (root.controller.text !== text) root.controller.text = text
    }

    Row {
        id: cells
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8

        Repeater {
            model: root.length
            delegate: Item {
                id: cell
                required property int index
                readonly property bool active: root.controller.activeCell === index
                readonly property string shown: root.controller.cells.length > index
                                               ? root.controller.displayText(index) : ""
                readonly property color edgeColor: active ? root.activeColor : root.inactiveColor
                readonly property real edgeWidth: active ? root.activeBorderWidth : root.borderWidth
                objectName: "pinCell" + index
                width: root.fieldWidth + 2 * root.cellMargin + 8
                height: root.fieldHeight + 2 * root.cellMargin

                Rectangle {
                    id: box
                    x: 4 + root.cellMargin
                    y: root.cellMargin
                    width: root.fieldWidth
                    height: root.fieldHeight
                    radius: root.borderRadius
                    color: "transparent"
                    border.width: root.fieldBorderStyle === "square" ? cell.edgeWidth : 0
                    border.color: cell.edgeColor
                    Behavior on border.width { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutQuad } }
                    Behavior on border.color { ColorAnimation { duration: root.animationDuration; easing.type: Easing.InOutQuad } }

                    // The single sides of the other border styles.
                    Rectangle {
                        visible: root.fieldBorderStyle === "top" || root.fieldBorderStyle === "leftRight"
                        width: parent.width; height: cell.edgeWidth; color: cell.edgeColor
                    }
                    Rectangle {
                        visible: root.fieldBorderStyle === "bottom" || root.fieldBorderStyle === "leftRight"
                        y: parent.height - height
                        width: parent.width; height: cell.edgeWidth; color: cell.edgeColor
                    }
                    Rectangle {
                        visible: root.fieldBorderStyle === "left" || root.fieldBorderStyle === "topBottom"
                        width: cell.edgeWidth; height: parent.height; color: cell.edgeColor
                    }
                    Rectangle {
                        visible: root.fieldBorderStyle === "right" || root.fieldBorderStyle === "topBottom"
                        x: parent.width - width
                        width: cell.edgeWidth; height: parent.height; color: cell.edgeColor
                    }

                    MyText {
                        id: glyph
                        objectName: "pinCellText"
                        anchors.centerIn: parent
                        text: cell.shown
                        fontSize: root.fontSize
                        fontWeight: root.fontWeight
                        letterSpacing: 0.1
                        lineHeightPx: root.fontSize * 1.2
                        color: root.textColor
                        horizontalAlignment: Text.AlignHCenter
                        // A new character grows in.
                        onTextChanged: if (text !== "") grow.restart()
                        NumberAnimation on scale {
                            id: grow
                            running: false
                            from: 0; to: 1
                            duration: root.animationDuration
                            easing.type: Easing.InQuad
                        }
                    }
                }
            }
        }
    }

    // Tapping the cells takes the focus again (and would show the on-screen keyboard).
    TapHandler {
        enabled: root.enabled
        onTapped: {
            if (input.activeFocus)
                input.focus = false
            input.forceActiveFocus()
            if (root.keyboardType !== "none")
                Qt.inputMethod.show()
        }
    }
}
