import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The product's branches: one row per branch of the restaurant with its membership mark (full
// for a branch that sells the product, faint otherwise); a tap asks and adds or removes it.
// Without branches, "create_branch" pushes the branch editor for a new branch over the window.
ListSheet {
    id: root
    objectName: "productBranchesSheet"

    required property ProductBranchesModel sheetModel

    title: Lang.get("branches", Lang.language)
    rowHeight: 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: CatalogueSheets.top(CatalogueSheets.ProductBranches, root.rowsCount)
    bottom: CatalogueSheets.bottom(CatalogueSheets.ProductBranches, root.rowsCount)
    share: CatalogueSheets.share(CatalogueSheets.ProductBranches, root.rowsCount)
    minShare: CatalogueSheets.minShare(CatalogueSheets.ProductBranches, root.rowsCount)
    model: root.sheetModel ? root.sheetModel.rows : []
    list.objectName: "productBranchesList"

    // The window's page stack, through the overlay host the sheet stands on.
    function pageStack() {
        for (let p = root.parent; p; p = p.parent) {
            if (p.objectName === "overlayHost")
                return p.stack
        }
        return null
    }

    Connections {
        target: root.sheetModel
        function onPushRequested(page, properties) {
            const stack = root.pageStack()
            if (!stack)
                return
            const pushed = stack.push(page, properties)
            if (pushed && pushed.closed)
                pushed.closed.connect(answer => { if (root.sheetModel) root.sheetModel.branchEditorClosed(answer) })
        }
    }

    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "productBranchRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        tileWidth: width
        horizontalInset: 0
        title: modelData.name
        leadingType: "icon"
        leadingIcon: Icons.asset("location")
        leadingSize: 48
        trailingWidth: 40
        trailing: Component {
            Item {
                width: 40
                height: 24
                SvgIcon {
                    objectName: "membershipIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                    source: modelData.matched ? Icons.checkCircle : Icons.radioOff
                    color: Theme.outline
                    opacity: modelData.matched ? 1 : 0.08
                }
            }
        }
        onTapped: root.sheetModel.tap(index)
    }

    NextButton {
        objectName: "productBranchesCreateButton"
        visible: root.sheetModel ? root.sheetModel.showCreate : false
        x: 16
        y: parent ? parent.height - height - 16 : 0
        width: parent ? parent.width - 32 : 0
        backgroundColor: Theme.orange
        title: Lang.get("create_branch", Lang.language).toUpperCase()
        onTapped: root.sheetModel.create()
    }
}
