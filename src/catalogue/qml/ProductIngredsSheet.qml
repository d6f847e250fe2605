import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The ingredient sheet: the title "ingreds" with the confirm button, then one row per library
// group with the first five icons the product carries in it; a tap opens the group's icons.
ListSheet {
    id: root
    objectName: "productIngredsSheet"

    required property ProductIngredsModel sheetModel

    title: Lang.get("ingreds", Lang.language)
    rowHeight: 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: CatalogueSheets.top(CatalogueSheets.IngredGroups, root.rowsCount)
    bottom: 0
    share: CatalogueSheets.share(CatalogueSheets.IngredGroups, root.rowsCount)
    minShare: CatalogueSheets.minShare(CatalogueSheets.IngredGroups, root.rowsCount)
    model: root.sheetModel ? root.sheetModel.rows : []
    list.objectName: "productIngredsList"

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    header.leading: Component { Item { width: 48; height: 48 } }
    header.trailing: Component {
        MyIconButton {
            objectName: "productIngredsConfirm"
            width: 48
            height: 48
            iconPadding: 12
            icon.source: Icons.check
            icon.width: 24
            onTapped: root.sheetModel.confirm()
        }
    }

    delegate: DefaultTile {
        id: tile
        required property var modelData
        required property int index
        objectName: "productIngredGroupRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        tileWidth: width
        horizontalInset: 0
        title: modelData.name
        trailingWidth: Math.min(5 * 40, width / 2)
        trailing: Component {
            Row {
                objectName: "ingredGroupIcons"
                layoutDirection: Qt.RightToLeft
                width: tile.trailingWidth
                height: 40
                Repeater {
                    model: tile.modelData.icons.slice().reverse()
                    Item {
                        required property var modelData
                        width: icon.width + 4
                        height: 40
                        IngredIcon {
                            id: icon
                            objectName: "ingredGroupIcon"
                            x: 2
                            anchors.verticalCenter: parent.verticalCenter
                            url: modelData.url
                            size: modelData.size
                        }
                    }
                }
            }
        }
        onTapped: root.sheetModel.openGroup(index)
    }
}
