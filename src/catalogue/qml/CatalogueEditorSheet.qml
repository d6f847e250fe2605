import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The editor of a group or a category: the delete button (a stored record only), the title, the
// name and rank rows, the icon row (groups) and "save", active while the name is not empty.
// CatalogueEditorModel edits its own copy; the sheet closes with "saved" or "delete".
BottomSheet {
    id: root
    objectName: sheetModel && sheetModel.isGroups ? "productGroupDetailSheet" : "productCategoryDetailSheet"

    property CatalogueEditorModel sheetModel

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    contentItem: Column {
        width: root.width
        bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height + 16 : 16

        ModalHeader { width: parent.width }

        RowLayout {
            width: parent.width
            height: 56
            spacing: 0
            Item {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                MyIconButton {
                    objectName: "catalogueDeleteButton"
                    anchors.fill: parent
                    visible: root.sheetModel ? root.sheetModel.hasId : false
                    icon.source: Icons.trash
                    icon.width: 22
                    icon.color: Theme.errorRed
                    onTapped: root.sheetModel.remove()
                }
            }
            MyText {
                objectName: "catalogueEditorTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.sheetModel ? root.sheetModel.title : ""
                fontWeight: 700
                fontSize: 16
                elide: Text.ElideRight
            }
            Item { Layout.preferredWidth: 56; Layout.preferredHeight: 56 }
        }

        DefaultTile {
            objectName: "catalogueNameRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            title: Lang.get("name", Lang.language)
            showTrailingIcon: true
            trailingWidth: Math.min(220, width / 2)
            trailing: Component { TileTrailingText { text: root.sheetModel ? root.sheetModel.name : "" } }
            onTapped: root.sheetModel.editName()
        }
        DefaultTile {
            objectName: "catalogueRankRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            title: Lang.get("rank", Lang.language)
            showTrailingIcon: true
            trailingWidth: 120
            trailing: Component { TileTrailingText { text: root.sheetModel ? root.sheetModel.orderText : "" } }
            onTapped: root.sheetModel.editRank()
        }
        DefaultTile {
            objectName: "catalogueIconRow"
            visible: root.sheetModel ? root.sheetModel.isGroups : false
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            title: Lang.get("icon", Lang.language)
            leadingType: root.sheetModel && root.sheetModel.hasIcon ? "svgNetwork" : "none"
            svg: root.sheetModel ? root.sheetModel.svgUrl : ""
            leadingSize: 48
            showTrailingIcon: true
            onTapped: root.sheetModel.pickIcon()
        }
        Item {
            width: parent.width
            height: saveButton.height + 24
            NextButton {
                id: saveButton
                objectName: "catalogueSaveButton"
                x: 16
                y: 8
                width: parent.width - 32
                isActive: root.sheetModel ? root.sheetModel.canSave : false
                title: Lang.get("save", Lang.language).toUpperCase()
                onTapped: root.sheetModel.save()
            }
        }
    }
}
