import QtQuick
import Vurn.Ui
import Vurn.Inventory

// The stock screens' branch chooser: a filter button that opens the choice sheet over
// InventoryProvider's branches with the chosen one marked. Choosing another branch makes it the
// chosen branch of every stock screen and says branchChanged(oid) once.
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
