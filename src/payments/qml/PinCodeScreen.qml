import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Payments

// The PIN pad page: the amount, a dot per digit typed, the cancel button and the twelve-key pad
// with clear, backspace and confirm. The pad stands beside the PIN view when the page is wider
// than high. The model decides everything; the page closes itself once the model is done.
Page {
    id: root
    objectName: "pinCodeScreen"

    required property PinCodeScreenModel model
    // A white page with a light grey keypad panel; the dark theme keeps the keys and turns the
    // page and the panel to its background.
    readonly property color panel: Theme.dark ? Qt.darker(Theme.screenBackground, 1.4) : "#E9ECF1"
    readonly property color page: Theme.dark ? Theme.screenBackground : "white"
    readonly property color ink: Theme.dark ? "white" : "black"

    background: Rectangle { color: root.page }

    // What the page shows, taken from the model at each of its changes. The model goes once the
    // pad is done, while the page may still be fading out: the page keeps what it showed last.
    QtObject {
        id: shown
        property bool landscape: false
        property string amountText: ""
        property string dots: ""
        property real keypadWidth: 0
        property real keypadHeight: 0
        property real keyWidth: 0
        property real keyHeight: 0
    }
    function takeModel() {
        const m = root.model
        if (!m)
            return
        shown.landscape = m.landscape
        shown.amountText = m.amountText
        shown.dots = m.dots
        shown.keypadWidth = m.keypadWidth
        shown.keypadHeight = m.keypadHeight
        shown.keyWidth = m.keyWidth
        shown.keyHeight = m.keyHeight
    }

    // The page can change size before its model is given (while it is being made).
    function giveArea() {
        if (root.model)
            root.model.setArea(root.width, root.height)
    }
    onModelChanged: {
        giveArea()
        takeModel()
    }
    onWidthChanged: giveArea()
    onHeightChanged: giveArea()
    Component.onCompleted: {
        giveArea()
        takeModel()
    }
    // Leaving the page without confirming gives the sale no PIN.
    Component.onDestruction: if (root.model) root.model.leave()

    Connections {
        target: root.model
        function onChanged() { root.takeModel() }
        function onFinished() {
            if (root.StackView.view)
                root.StackView.view.pop()
        }
    }

    GridLayout {
        anchors.fill: parent
        columns: shown.landscape ? 2 : 1
        rowSpacing: 0
        columnSpacing: 0

        // The PIN view.
        ColumnLayout {
            objectName: "pinView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 20
            spacing: 0

            Item { Layout.preferredHeight: 20 }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: "Нийт дүн"
                    font.pixelSize: 18
                    font.bold: true
                    color: root.ink
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "pinAmount"
                    text: shown.amountText
                    font.pixelSize: 24
                    font.bold: true
                    color: root.ink
                }
            }
            Item { Layout.fillHeight: true }
            Label {
                text: "Пин кодоо оруулна уу"
                font.pixelSize: 18
                color: root.ink
            }
            Item { Layout.preferredHeight: 10 }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                radius: 8
                color: "transparent"
                border.color: "grey"
                Label {
                    objectName: "pinDots"
                    anchors.centerIn: parent
                    text: shown.dots
                    font.pixelSize: 28
                    color: root.ink
                }
            }
            Item { Layout.preferredHeight: 20 }
            // Ends the prompt without a PIN, as leaving the page does.
            Button {
                objectName: "pinCancel"
                Layout.fillWidth: true
                title: Lang.get("cancel", Lang.language)
                upperCase: true
                fontWeight: 700
                fontColor: root.ink
                backgroundColor: "transparent"
                borderStyle: "solid"
                borderWidth: 1
                borderColor: "grey"
                leadingIcon: Icons.close
                leadingIconColor: root.ink
                mainAxisAlignment: "center"
                onTapped: if (root.model) root.model.leave()
            }
            Item { Layout.preferredHeight: 20 }
        }

        // The keypad.
        Rectangle {
            objectName: "pinKeypad"
            color: root.panel
            Layout.margins: 10
            Layout.preferredWidth: shown.keypadWidth
            Layout.preferredHeight: shown.keypadHeight
            Layout.alignment: Qt.AlignCenter

            Row {
                spacing: 10
                Repeater {
                    model: [["1", "4", "7", ""], ["2", "5", "8", "0"], ["3", "6", "9", ""]]
                    delegate: Column {
                        required property var modelData
                        spacing: 10
                        Repeater {
                            model: parent.modelData
                            delegate: PinKey {
                                required property string modelData
                                label: modelData
                                pad: root.model
                                width: shown.keyWidth
                                height: shown.keyHeight
                                keyColor: modelData === "" ? root.panel : "white"
                                textColor: "black"
                            }
                        }
                    }
                }
                Column {
                    spacing: 10
                    PinKey {
                        label: "C"; pad: root.model; iconSource: Icons.close
                        width: shown.keyWidth; height: shown.keyHeight
                        keyColor: "#E53935"
                    }
                    PinKey {
                        label: "<"; pad: root.model; iconSource: Icons.backspace
                        width: shown.keyWidth; height: shown.keyHeight
                        keyColor: "#FFC804"
                    }
                    PinKey {
                        label: "="; pad: root.model; iconSource: Icons.arrowLeft
                        width: shown.keyWidth; height: shown.keyHeight * 2 + 10
                        keyColor: "#2DB539"
                    }
                }
            }
        }
    }
}
