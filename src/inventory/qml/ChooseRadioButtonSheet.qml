import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The inventory's one-of-many choice sheet (chooseRadioButtonModal): a row per item with a radio
// mark on the chosen key; a tap moves the mark, "Болсон" closes it answering {"key": ...}.
// Dismissed, it answers nothing. Its height follows the item count (at most 0.9 of the window).
BottomSheet {
    id: root
    objectName: "chooseRadioButtonSheet"

    // {"title", "key"} per item, in order.
    property var items: []
    // The chosen key (undefined or null when none).
    property var selectedKey: undefined
    property string title

    fullWidth: true
    draggable: true
    share: InventoryControls.choiceSheetShare(items.length, windowHeight)
    minShare: InventoryControls.choiceSheetMinimum(items.length, windowHeight)

    contentItem: Item {
        ModalAppBar {
            id: appBar
            width: parent.width
            title: root.title.toUpperCase()

            SheetDragHandler { sheet: root }
        }
        ListView {
            id: list
            objectName: "choiceList"
            width: Math.min(parent.width - 32, KitMetrics.screenMaxWidth(parent.width))
            x: (parent.width - width) / 2
            y: appBar.height
            height: parent.height - y - doneButton.height - 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.items
            delegate: DefaultTile {
                id: row
                required property var modelData
                required property int index
                readonly property bool chosen: root.selectedKey !== undefined && root.selectedKey !== null
                                               && modelData.key === root.selectedKey
                objectName: "choiceRow_" + index
                width: ListView.view.width
                tileWidth: ListView.view.width
                leadingType: "none"
                title: modelData.title
                titleFontWeight: chosen ? 700 : 500
                titlePaddingTop: chosen ? 20 : 16
                titlePaddingBottom: chosen ? 20 : 16
                trailingWidth: 24
                trailing: Component { RadioIcon { isSelected: row.chosen } }
                onTapped: root.selectedKey = modelData.key
            }
        }
        NextButton {
            id: doneButton
            objectName: "choiceDone"
            x: 16
            width: parent.width - 32
            y: parent.height - height - 16
            title: Lang.get("done", Lang.language)
            onTapped: root.finish(JSON.stringify({ key: (root.selectedKey === undefined ? null : root.selectedKey) }))
        }
    }
}
