import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The branch picker: the default restaurant's branches with their radio marks and "choose".
ListSheet {
    id: root
    objectName: "branchPickerSheet"

    required property BranchPickerModel sheetModel

    title: Lang.get("branches", Lang.language)
    rowHeight: 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: CatalogueSheets.top(CatalogueSheets.BranchPicker, root.rowsCount)
    bottom: CatalogueSheets.bottom(CatalogueSheets.BranchPicker, root.rowsCount)
    share: CatalogueSheets.share(CatalogueSheets.BranchPicker, root.rowsCount)
    minShare: CatalogueSheets.minShare(CatalogueSheets.BranchPicker, root.rowsCount)
    model: root.sheetModel ? root.sheetModel.rows : null
    list.objectName: "branchPickerList"

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    delegate: DefaultTile {
        id: branchRow
        required property string name
        required property bool chosen
        required property int index
        objectName: "branchPickerRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        tileWidth: width
        horizontalInset: 0
        title: branchRow.name
        leadingType: "icon"
        leadingIcon: Icons.asset("location")
        leadingSize: 48
        trailingWidth: 40
        trailing: Component {
            Item {
                width: 40
                height: 24
                RadioIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    isSelected: branchRow.chosen
                }
            }
        }
        onTapped: root.sheetModel.tap(branchRow.index)
    }

    NextButton {
        objectName: "branchPickerChoose"
        x: 16
        y: parent ? parent.height - height - 16 : 0
        width: parent ? parent.width - 32 : 0
        title: Lang.get("choose", Lang.language).toUpperCase()
        onTapped: root.sheetModel.choose()
    }
}
