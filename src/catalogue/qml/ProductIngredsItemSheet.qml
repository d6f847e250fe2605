import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The icons of one library group: a row per icon with three cells, "s", "m" and "l", the cell
// of the icon's size drawn as chosen; the confirm button answers the group's icons.
ListSheet {
    id: root
    objectName: "productIngredsItemSheet"

    required property ProductIngredsItemModel sheetModel

    title: root.sheetModel ? root.sheetModel.title : ""
    rowHeight: 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: CatalogueSheets.top(CatalogueSheets.IngredIcons, root.rowsCount)
    bottom: 0
    share: CatalogueSheets.share(CatalogueSheets.IngredIcons, root.rowsCount)
    minShare: CatalogueSheets.minShare(CatalogueSheets.IngredIcons, root.rowsCount)
    model: root.sheetModel ? root.sheetModel.rows : []
    list.objectName: "productIngredsItemList"

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    header.leading: Component { Item { width: 48; height: 48 } }
    header.trailing: Component {
        MyIconButton {
            objectName: "productIngredsItemConfirm"
            width: 48
            height: 48
            iconPadding: 12
            icon.source: Icons.check
            icon.width: 24
            onTapped: root.sheetModel.confirm()
        }
    }

    delegate: Row {
        id: iconRow
        required property var modelData
        required property int index
        objectName: "ingredIconRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        spacing: 8
        Repeater {
            model: ["s", "m", "l"]
            Rectangle {
                required property string modelData
                readonly property bool chosen: iconRow.modelData.size === modelData
                objectName: "ingredCell_" + modelData
                width: (iconRow.width - 16) / 3
                height: 56
                radius: 8
                color: chosen ? Theme.surfaceDim : Theme.onBackground
                border.width: chosen ? 1 : 0
                border.color: Theme.onSecondary
                IngredIcon {
                    anchors.centerIn: parent
                    url: iconRow.modelData.url
                    size: parent.modelData
                    color: "transparent"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.sheetModel.tapCell(iconRow.index, parent.modelData)
                }
            }
        }
    }
}
