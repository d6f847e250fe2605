import QtQuick
import Vurn.Ui
import Vurn.Core
import Vurn.Payments

// The e-receipt sheet: whom the receipt is for and, for a company or an individual VAT payer,
// the register number with its keypad and the taxpayer's name once found. Confirming writes the
// choice (EbarimtSheetModel) and closes the sheet with "confirmed"; a dismissal answers "".
BottomSheet {
    id: root
    objectName: "ebarimtSheet"

    // The order's EbarimtType index and customer number.
    property int billType: 1
    property string customerNo: ""
    readonly property EbarimtSheetModel vm: EbarimtSheetModel {
        onChanged: root.syncField()
        onConfirmed: root.finish("confirmed")
    }
    readonly property real sideMargin: SheetMetrics.listSideMargin(windowWidth)

    // The field shows the model's text, with the cursor at its end.
    function syncField() {
        if (field.text !== vm.fieldText) {
            field.text = vm.fieldText
            field.cursorPosition = field.length
        }
    }

    fullWidth: true
    share: 0
    bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.onBackground
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(16, parent.height)
            color: Theme.onBackground
        }
    }

    Component.onCompleted: {
        vm.open(billType, customerNo)
        syncField()
    }
    onOpened: {
        if (vm.registerVisible)
            field.forceActiveFocus()
    }

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: column.implicitHeight + 16

        Column {
            id: column
            x: root.sideMargin
            width: parent.width - 2 * root.sideMargin
            spacing: 12

            // The column is at most the widest content (600) across.
            ModalHeader {
                width: parent.width
            }

            MyText {
                width: parent.width
                text: Lang.get("ebarimtType", Lang.language).toUpperCase()
                fontWeight: 700
                fontSize: 16
                horizontalAlignment: Text.AlignHCenter
            }

            // The sliding segmented control: citizen, company, individual, foreign (values 1 … 4).
            Rectangle {
                id: segments
                objectName: "ebarimtSegments"
                width: parent.width
                height: 40
                radius: 8
                color: Theme.background
                readonly property real segmentWidth: (width - 4) / 4

                Rectangle {
                    objectName: "segmentThumb"
                    visible: root.vm.segment > 0
                    x: 2 + Math.max(0, root.vm.segment - 1) * segments.segmentWidth
                    y: 2
                    width: segments.segmentWidth
                    height: segments.height - 4
                    radius: 7
                    color: Theme.onBackground
                    Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                }

                Row {
                    x: 2
                    y: 2
                    Repeater {
                        model: root.vm.segmentKeys()
                        delegate: Item {
                            required property string modelData
                            required property int index
                            objectName: "segment_" + (index + 1)
                            width: segments.segmentWidth
                            height: segments.height - 4
                            MyText {
                                anchors.centerIn: parent
                                text: Lang.get(modelData, Lang.language).toUpperCase()
                                fontWeight: 700
                                fontSize: 12
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: {
                                    root.vm.chooseSegment(index + 1)
                                    if (root.vm.registerVisible)
                                        field.forceActiveFocus()
                                }
                            }
                        }
                    }
                }
            }

            // The register block: the name line, the number and the keypad.
            Column {
                objectName: "registerBlock"
                visible: root.vm.registerVisible
                width: parent.width
                spacing: 12

                MyText {
                    objectName: "nameLine"
                    width: parent.width
                    text: root.vm.nameLine
                    fontSize: 14
                    fontWeight: root.vm.nameShown ? 700 : 400
                }

                // A failed look-up's message; the field can be cleared and typed again.
                MyText {
                    objectName: "lookupError"
                    visible: root.vm.error !== ""
                    width: parent.width
                    text: root.vm.error
                    fontSize: 12
                    color: Theme.error
                }

                MyTextField {
                    id: field
                    objectName: "registerField"
                    width: parent.width
                    hintText: root.vm.hint
                    keyboardType: root.vm.companyField ? Qt.ImhDigitsOnly : Qt.ImhNone
                    onTextEdited: root.vm.typeText(text)
                    suffixIcon: Component {
                        MyIconButton {
                            objectName: "registerClear"
                            icon.source: Icons.closeCircle
                            icon.color: Theme.outline
                            onTapped: {
                                root.vm.clearField()
                                field.forceActiveFocus()
                            }
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: keypad.height
                    NumberKeysCommon {
                        id: keypad
                        objectName: "ebarimtKeys"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, root.vm.keypadWidth)
                        height: implicitHeight
                        keys: root.vm.keys
                        columns: Math.max(1, Math.ceil(width / (maxCellExtent + spacing)))
                        onKey: label => {
                            root.vm.pressKey(label)
                            field.forceActiveFocus()
                        }
                        onBackspace: {
                            root.vm.backspace()
                            field.forceActiveFocus()
                        }
                    }
                }
            }

            NextButton {
                objectName: "ebarimtDone"
                width: parent.width
                title: Lang.get("done", Lang.language)
                isActive: root.vm.confirmEnabled
                onTapped: root.vm.confirm()
            }
        }
    }
}
