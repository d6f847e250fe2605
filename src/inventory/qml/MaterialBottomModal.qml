import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The material sheet: name, unit and variants of one material, with the button that creates,
// saves or takes it up and the delete button. MaterialSheetModel holds the material (a copy of
// the list's) and every request; the sheet closes when the model asks.
BottomSheet {
    id: root
    objectName: "materialSheet"

    required property MaterialSheetModel sheetModel
    // The accent #00394D, orange on the dark theme where #00394D is the background.
    readonly property color accent: Theme.dark ? Theme.secondary : "#00394D"

    fullWidth: true
    share: 0
    bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    Connections {
        target: root.sheetModel
        function onCloseRequested() { root.finish("done") }
        function onChanged() {
            if (nameField.text !== root.sheetModel.name)
                nameField.text = root.sheetModel.name
        }
    }

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: Math.min(column.implicitHeight, root.windowHeight * 0.9)

        Flickable {
            anchors.fill: parent
            contentHeight: column.implicitHeight
            clip: true

            Column {
                id: column
                width: parent.width

                ModalAppBar {
                    objectName: "materialSheetHeader"
                    width: parent.width
                    title: root.sheetModel ? root.sheetModel.title : ""
                }

                Item { width: 1; height: 16 }

                TextField {
                    id: nameField
                    objectName: "materialName"
                    x: 24
                    width: parent.width - 48
                    placeholderText: Lang.get("materials_name", Lang.language)
                    text: root.sheetModel ? root.sheetModel.name : ""
                    enabled: root.sheetModel ? !root.sheetModel.isGlobal : false
                    color: Theme.outline
                    onTextEdited: root.sheetModel.setName(text)
                }

                Item { width: 1; height: 8 }

                CustomDropdownField {
                    objectName: "materialMeasure"
                    x: 24
                    width: parent.width - 48
                    label: Lang.get("materials_measure", Lang.language)
                    values: InventoryControls.measureNames()
                    currentIndex: root.sheetModel ? root.sheetModel.measure : -1
                    enabledField: root.sheetModel ? !root.sheetModel.isGlobal : false
                    onValueChosen: index => root.sheetModel.setMeasure(index)
                }

                Item { width: 1; height: 16 }

                Item {
                    x: 24
                    width: parent.width - 48
                    height: 48
                    MyText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.get("materials_variants", Lang.language)
                        fontWeight: 700
                    }
                    MyIconButton {
                        objectName: "variantAdd"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.sheetModel ? !root.sheetModel.isGlobal : false
                        iconPadding: 8
                        icon.source: Icons.add
                        onTapped: root.sheetModel.addVariant()
                    }
                }

                Rectangle {
                    x: 24
                    width: parent.width - 48
                    height: 1
                    color: Theme.lightGrey
                }

                Repeater {
                    model: root.sheetModel ? root.sheetModel.variants : []
                    delegate: Item {
                        required property var modelData
                        required property int index
                        objectName: "variantRow_" + index
                        x: 24
                        width: column.width - 48
                        height: 60
                        TapHandler {
                            enabled: root.sheetModel && root.sheetModel.rowsTappable
                            onTapped: root.sheetModel.tapVariant(parent.index)
                        }
                        Column {
                            anchors.left: parent.left
                            anchors.right: trailing.left
                            anchors.verticalCenter: parent.verticalCenter
                            MyText {
                                width: parent.width
                                text: modelData.name
                                elide: Text.ElideRight
                            }
                            MyText {
                                width: parent.width
                                text: modelData.subtitle
                                color: Theme.grey
                                fontSize: 12
                                elide: Text.ElideRight
                            }
                        }
                        MyIconButton {
                            id: trailing
                            objectName: "variantTrailing_" + parent.index
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            iconPadding: 8
                            icon.source: modelData.trailing === "delete" ? Icons.trash
                                         : modelData.trailing === "ticked" ? Icons.checkboxOn : Icons.checkboxOff
                            icon.color: modelData.trailing === "delete" ? Theme.errorRed
                                        : modelData.trailing === "ticked" ? Theme.orange : Theme.outlineVariant
                            isActive: modelData.trailing === "delete"
                            onTapped: root.sheetModel.deleteVariant(parent.index)
                        }
                    }
                }

                Item { width: 1; height: 16 }

                AddAndDeleteButton {
                    objectName: "materialButtons"
                    x: 16
                    width: parent.width - 32
                    addLabel: root.sheetModel ? root.sheetModel.primaryLabel : ""
                    deleteLabel: Lang.get("materials_delete", Lang.language)
                    onAddTapped: root.sheetModel.primary()
                    onDeleteTapped: root.sheetModel.remove()
                }

                Item { width: 1; height: 16 }
            }
        }
    }
}
