import QtQuick
import Vurn.Ui
import Vurn.Inventory

// The stock screens' branch chooser: a filter button that opens the choice sheet over
// InventoryProvider's branches with the chosen one marked. Choosing another branch says
// branchChanged(oid) once; the page makes it the chosen branch of every stock screen when it
// takes it.
MyIconButton {
    id: root
    objectName: "chooseBranchButton"

    signal branchChanged(string oid)

    icon.source: Icons.filter
    onTapped: chooser.choose()

    BranchChooser {
        id: chooser
        onChosen: oid => root.branchChanged(oid)
    }
}
