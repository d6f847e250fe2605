import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The branch's more-actions sheet: its product list, and deleting the branch (after a
// question); closes with "pop" once the branch was deleted.
BottomSheet {
    id: root
    objectName: "branchMoreSheet"

    property BranchMoreModel sheetModel

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    contentItem: Column {
        width: root.width
        bottomPadding: 24

        ModalHeader { width: parent.width }

        DefaultTile {
            objectName: "branchProductsRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            leadingType: "icon"
            leadingIcon: Icons.asset("receipt")
            leadingSize: 56
            title: Lang.get("products", Lang.language)
            showTrailingIcon: true
            onTapped: root.sheetModel.openProducts()
        }
        Item { width: 1; height: 8 }
        Button {
            objectName: "branchDeleteButton"
            x: 16
            width: parent.width - 32
            backgroundColor: "transparent"
            fontColor: Theme.errorRed
            fontWeight: 500
            leadingIcon: Icons.trash
            leadingIconColor: Theme.errorRed
            leadingIconSize: 20
            mainAxisSize: "max"
            mainAxisAlignment: "center"
            title: Lang.get("delete", Lang.language)
            onTapped: root.sheetModel.remove()
        }
    }
}
