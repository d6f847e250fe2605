import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The floor sheet: the delete button (a stored floor only), the title, the floor number and the
// table-number rows and the save button. It edits a copy of the floor; save closes with
// "saved" once the service stored it, delete with "delete".
BottomSheet {
    id: root
    objectName: "floorDetailSheet"

    property FloorDetailModel sheetModel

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
            MyIconButton {
                objectName: "floorDeleteButton"
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                isActive: root.sheetModel ? root.sheetModel.canDelete : false
                enabled: isActive
                icon.source: Icons.trash
                icon.width: 22
                icon.color: isActive ? Theme.errorRed : Theme.lightGrey
                onTapped: root.sheetModel.remove()
            }
            MyText {
                objectName: "floorTitle"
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
            objectName: "floorNoRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            title: Lang.get("floor_no", Lang.language)
            showTrailingIcon: true
            trailingWidth: 120
            trailing: Component { TileTrailingText { text: root.sheetModel ? root.sheetModel.floorNoText : "" } }
            onTapped: root.sheetModel.editFloorNo()
        }
        DefaultTile {
            objectName: "floorRangeRow"
            x: 16
            width: parent.width - 32
            tileWidth: width
            horizontalInset: 0
            title: Lang.get("table_number", Lang.language)
            showTrailingIcon: true
            trailingWidth: 120
            trailing: Component { TileTrailingText { text: root.sheetModel ? root.sheetModel.rangeText : "" } }
            onTapped: root.sheetModel.editRange()
        }
        Item {
            width: parent.width
            height: saveButton.height + 24
            NextButton {
                id: saveButton
                objectName: "floorSaveButton"
                x: 16
                y: 8
                width: parent.width - 32
                title: Lang.get("save", Lang.language).toUpperCase()
                onTapped: root.sheetModel.save()
            }
        }
    }
}
