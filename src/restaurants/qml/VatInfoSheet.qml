import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The restaurant's VAT settings: the switch and, while VAT is on, the company or individual
// segment with the register number and the taxpayer's name under it. Every change is saved at
// once by VatInfoSheetModel; the sheet has no save button.
BottomSheet {
    id: root
    objectName: "vatInfoSheet"

    required property VatInfoSheetModel sheetModel
    readonly property real sideMargin: root.columnMargin
    readonly property bool individual: root.sheetModel ? root.sheetModel.entityType === 1 : false

    share: 0
    bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    // The field shows the model's text of its type, with the cursor at its end.
    function syncFields() {
        if (!root.sheetModel)
            return
        if (companyField.text !== root.sheetModel.companyText) {
            companyField.text = root.sheetModel.companyText
            companyField.cursorPosition = companyField.length
        }
        if (individualField.text !== root.sheetModel.individualText) {
            individualField.text = root.sheetModel.individualText
            individualField.cursorPosition = individualField.length
        }
    }

    Component.onCompleted: syncFields()

    Connections {
        target: root.sheetModel
        function onChanged() { root.syncFields() }
        function onFocusRequested(type) { (type === 1 ? individualField : companyField).forceActiveFocus() }
        function onFocusCleared() {
            companyField.focus = false
            individualField.focus = false
        }
    }

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: column.implicitHeight + 32

        Column {
            id: column
            width: parent.width
            spacing: 0

            ModalAppBar {
                width: parent.width
                title: Lang.get("vat_settings", Lang.language)
            }

            Item { width: 1; height: 8 }

            DefaultTile {
                objectName: "vatRow"
                width: parent.width
                marginLeft: root.sideMargin
                marginRight: root.sideMargin
                leadingType: "icon"
                leadingIcon: Icons.receipt
                leadingIconColor: root.sheetModel && root.sheetModel.giveVat ? Theme.orange : Theme.outlineVariant
                leadingSize: 48
                title: Lang.get(root.sheetModel && root.sheetModel.giveVat ? "give_vat" : "not_give_vat", Lang.language)
                trailingWidth: 60
                trailing: Component {
                    MySwitch {
                        objectName: "vatSwitch"
                        value: root.sheetModel ? root.sheetModel.giveVat : false
                        onToggledTo: on => root.sheetModel.setGiveVat(on)
                    }
                }
            }

            Column {
                objectName: "entityBlock"
                visible: root.sheetModel ? root.sheetModel.giveVat : false
                x: root.sideMargin
                width: parent.width - 2 * root.sideMargin
                spacing: 12

                // The two segments: company (organization) and individual.
                Rectangle {
                    id: segments
                    objectName: "entitySegments"
                    width: parent.width
                    height: 40
                    radius: 8
                    color: Theme.onBackground
                    readonly property real segmentWidth: (width - 4) / 2

                    Rectangle {
                        objectName: "segmentThumb"
                        x: 2 + (root.individual ? segments.segmentWidth : 0)
                        y: 2
                        width: segments.segmentWidth
                        height: segments.height - 4
                        radius: 7
                        color: Theme.orange
                        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    }

                    Row {
                        x: 2
                        y: 2
                        Repeater {
                            model: ["company", "individual"]
                            delegate: Item {
                                required property string modelData
                                required property int index
                                objectName: "segment_" + modelData
                                width: segments.segmentWidth
                                height: segments.height - 4
                                MyText {
                                    anchors.centerIn: parent
                                    color: (index === 1) === root.individual ? "white" : Theme.outline
                                    text: Lang.get(modelData, Lang.language).toUpperCase()
                                    fontWeight: 700
                                    fontSize: 12
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: root.sheetModel.chooseType(index)
                                }
                            }
                        }
                    }
                }

                MyTextField {
                    id: companyField
                    objectName: "companyField"
                    visible: !root.individual
                    width: parent.width
                    hintText: "0"
                    fillColor: Theme.onBackground
                    keyboardType: Qt.ImhDigitsOnly
                    onTextEdited: root.sheetModel.edit(text)
                    suffixIcon: Component {
                        MyIconButton {
                            objectName: "companyClear"
                            icon.source: Icons.closeCircle
                            icon.color: Theme.outline
                            onTapped: root.sheetModel.clearField()
                        }
                    }
                }
                MyTextField {
                    id: individualField
                    objectName: "individualField"
                    visible: root.individual
                    width: parent.width
                    hintText: "АЯ00000000"
                    fillColor: Theme.onBackground
                    keyboardType: Qt.ImhPreferUppercase
                    onTextEdited: root.sheetModel.edit(text)
                    suffixIcon: Component {
                        MyIconButton {
                            objectName: "individualClear"
                            icon.source: Icons.closeCircle
                            icon.color: Theme.outline
                            onTapped: root.sheetModel.clearField()
                        }
                    }
                }

                MyText {
                    objectName: "entityName"
                    width: parent.width
                    leftPadding: 8
                    text: root.sheetModel ? root.sheetModel.entityName : ""
                    fontSize: 12
                    maxLines: 2
                }
                MyText {
                    objectName: "lookupError"
                    visible: root.sheetModel ? root.sheetModel.lookupError !== "" : false
                    width: parent.width
                    leftPadding: 8
                    text: root.sheetModel ? root.sheetModel.lookupError : ""
                    fontSize: 12
                    color: Theme.error
                    maxLines: 3
                }
            }
        }
    }
}
