import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The branch chooser of the stock screens: a filter icon that lists the inventory's branches
// (InventoryProvider) with the chosen one marked; picking another tells its oid. The page decides
// what follows (it may ask first), so the provider's chosen branch is left to it.
MyIconButton {
    id: root

    signal chosen(string oid)

    icon.source: Icons.filter
    onTapped: menu.popup(root, 0, root.height)

    Menu {
        id: menu
        objectName: "stockBranchMenu"
        Instantiator {
            model: InventoryProvider.branches
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
            delegate: MenuItem {
                required property var modelData
                required property int index
                objectName: "stockBranch_" + index
                text: modelData.title
                checkable: true
                checked: modelData.key === InventoryProvider.branchOid
                onTriggered: {
                    if (modelData.key !== InventoryProvider.branchOid)
                        root.chosen(modelData.key)
                }
            }
        }
    }
}
