import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The product's more-actions sheet: materials, the related branches, the active switch and the
// deletion; closes with "pop" once the product was deleted.
BottomSheet {
    id: root
    objectName: "productMoreSheet"

    property ProductMoreModel sheetModel

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    contentItem: Column {
        width: root.width
        bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height + 24 : 24

        ModalHeader { width: parent.width }

        DefaultTile {
            objectName: "productMaterialsRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            leadingType: "icon"
            leadingIcon: Icons.receipt
            leadingSize: 56
            title: Lang.get("materials", Lang.language)
            showTrailingIcon: true
        }
        DefaultTile {
            objectName: "productBranchesRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            leadingType: "icon"
            leadingIcon: Icons.asset("location")
            leadingSize: 56
            title: Lang.get("related_branches", Lang.language)
            subTitle: Lang.get("related_branches_hint_1", Lang.language) + " " + Lang.get("related_branches_hint_2", Lang.language)
            showTrailingIcon: true
            onTapped: root.sheetModel.openBranches()
        }
        DefaultTile {
            objectName: "productActiveRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            leadingType: "icon"
            leadingIcon: Icons.checkCircle
            leadingSize: 56
            title: Lang.get("active", Lang.language)
            trailingWidth: 72
            trailing: Component {
                MySwitch {
                    objectName: "productActiveSwitch"
                    value: root.sheetModel ? root.sheetModel.isActive : false
                    onToggledTo: on => root.sheetModel.setActive(on)
                }
            }
        }
        Item { width: 1; height: 8 }
        Button {
            objectName: "productDeleteButton"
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
