import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The variants sheet: a row with a tick box per variant the restaurant has taken up, and the
// button that answers the chosen ones. MaterialItemsSheetModel holds the choice.
BottomSheet {
    id: root
    objectName: "materialItemsSheet"

    required property MaterialItemsSheetModel sheetModel

    fullWidth: true
    share: 0
    bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    Connections {
        target: root.sheetModel
        function onCloseRequested() { root.finish("done") }
    }

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: Math.min(column.implicitHeight, root.windowHeight * 0.8)

        Flickable {
            anchors.fill: parent
            contentHeight: column.implicitHeight
            clip: true

            Column {
                id: column
                width: parent.width

                ModalAppBar {
                    width: parent.width
                    title: root.sheetModel ? root.sheetModel.title : ""
                }
                Repeater {
                    model: root.sheetModel ? root.sheetModel.rows : []
                    delegate: DefaultTile {
                        required property var modelData
                        required property int index
                        objectName: "variantChoice_" + index
                        x: 16
                        width: column.width - 32
                        title: modelData.name
                        subTitle: modelData.subtitle
                        showTrailingIcon: true
                        trailingIcon: modelData.ticked ? Icons.checkboxOn : Icons.checkboxOff
                        trailingIconColor: modelData.ticked ? Theme.orange : Theme.outlineVariant
                        onTapped: root.sheetModel.tap(index)
                    }
                }
                Item { width: 1; height: 8 }
                NextButton {
                    objectName: "variantsChoose"
                    x: 16
                    width: column.width - 32
                    isActive: root.sheetModel ? root.sheetModel.buttonEnabled : false
                    title: root.sheetModel ? root.sheetModel.buttonLabel : ""
                    onTapped: root.sheetModel.press()
                }
                Item { width: 1; height: 16 }
            }
        }
    }
}
