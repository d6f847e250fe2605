import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The product picker: a search field under the title, the catalogue's products with their radio
// marks, and "choose" at the foot. ProductPickerModel holds the sorted copy, the search and the
// chosen list.
ListSheet {
    id: root
    objectName: "productPickerSheet"

    required property ProductPickerModel sheetModel

    title: Lang.get("product", Lang.language)
    rowHeight: 64
    // The height follows the whole catalogue, not what passes the search.
    rowsCount: root.sheetModel ? root.sheetModel.total : 0
    top: CatalogueSheets.top(CatalogueSheets.ProductPicker, root.rowsCount)
    bottom: CatalogueSheets.bottom(CatalogueSheets.ProductPicker, root.rowsCount)
    share: CatalogueSheets.share(CatalogueSheets.ProductPicker, root.rowsCount)
    minShare: CatalogueSheets.minShare(CatalogueSheets.ProductPicker, root.rowsCount)
    model: root.sheetModel ? root.sheetModel.rows : null
    list.objectName: "productPickerList"

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    MyTextField {
        id: search
        objectName: "productPickerSearch"
        x: 16
        y: root.top - height - 8
        width: parent ? parent.width - 32 : 0
        height: 48
        hintText: Lang.get("search", Lang.language)
        capitalization: Qt.ImhNoAutoUppercase
        contentTopPadding: 8
        contentBottomPadding: 8
        contentLeftPadding: 44
        contentRightPadding: 44
        onChanged: text => root.sheetModel.searchText = text
        SvgIcon {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 20
            source: Icons.search
        }
        MyIconButton {
            objectName: "productPickerClear"
            visible: search.text !== ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            iconPadding: 12
            icon.source: Icons.closeCircle
            icon.width: 20
            onTapped: {
                search.text = ""
                root.sheetModel.searchText = ""
                search.forceActiveFocus()
            }
        }
    }

    delegate: DefaultTile {
        id: productRow
        required property string name
        required property bool chosen
        required property int index
        objectName: "productPickerRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        tileWidth: width
        horizontalInset: 0
        title: productRow.name
        trailingWidth: 40
        trailing: Component {
            Item {
                width: 40
                height: 24
                RadioIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    isSelected: productRow.chosen
                }
            }
        }
        onTapped: root.sheetModel.tap(productRow.index)
    }

    NextButton {
        objectName: "productPickerChoose"
        x: 16
        y: parent ? parent.height - height - 16 : 0
        width: parent ? parent.width - 32 : 0
        title: Lang.get("choose", Lang.language).toUpperCase()
        onTapped: root.sheetModel.choose()
    }
}
