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

    // The page can change size before its model is given (while it is being made).
    function giveArea() {
        if (root.model)
            root.model.setArea(root.width, root.height)
    }
    onModelChanged: giveArea()
    onWidthChanged: giveArea()
    onHeightChanged: giveArea()
    Component.onCompleted: giveArea()
    // Leaving the page without confirming gives the sale no PIN.
    Component.onDestruction: if (root.model) root.model.leave()

    Connections {
        target: root.model
        function onFinished() {
            if (root.StackView.view)
                root.StackView.view.pop()
        }
    }

    GridLayout {
        anchors.fill: parent
        columns: root.model.landscape ? 2 : 1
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
                    text: root.model.amountText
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
                    text: root.model.dots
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
                onTapped: root.model.leave()
            }
            Item { Layout.preferredHeight: 20 }
        }

        // The keypad.
        Rectangle {
            objectName: "pinKeypad"
            color: root.panel
            Layout.margins: 10
            Layout.preferredWidth: root.model.keypadWidth
            Layout.preferredHeight: root.model.keypadHeight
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
                                width: root.model.keyWidth
                                height: root.model.keyHeight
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
                        width: root.model.keyWidth; height: root.model.keyHeight
                        keyColor: "#E53935"
                    }
                    PinKey {
                        label: "<"; pad: root.model; iconSource: Icons.backspace
                        width: root.model.keyWidth; height: root.model.keyHeight
                        keyColor: "#FFC804"
                    }
                    PinKey {
                        label: "="; pad: root.model; iconSource: Icons.arrowLeft
                        width: root.model.keyWidth; height: root.model.keyHeight * 2 + 10
                        keyColor: "#2DB539"
                    }
                }
            }
        }
    }
}
