import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The floors sheet of a branch: one row per floor with its table range, in list order; a row
// opens the floor sheet, the button below adds a floor. Its height follows the list-sheet rule
// (rows of 64, header 76, button area 88) and grows as floors are added.
ListSheet {
    id: root
    objectName: "floorsSheet"

    property FloorsSheetModel sheetModel

    title: Lang.get("floors", Lang.language)
    rowHeight: 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: 76
    bottom: 88
    cap: 0.95
    model: root.sheetModel ? root.sheetModel.rows : null

    delegate: DefaultTile {
        id: floorRow
        required property string floorName
        required property string range
        required property int index
        objectName: "floorRow_" + index
        width: ListView.view.width
        tileWidth: width
        horizontalInset: 0
        leadingType: "icon"
        leadingIcon: Icons.asset("fork-spoon-new")
        leadingSize: 56
        title: floorRow.floorName
        showTrailingIcon: true
        trailingWidth: 100
        trailing: Component { TileTrailingText { text: floorRow.range } }
        onTapped: root.sheetModel.openFloor(index)
    }

    NextButton {
        objectName: "newFloorButton"
        parent: root.contentItem
        x: 16
        y: parent ? parent.height - 88 + 16 : 0
        width: (parent ? parent.width : 0) - 32
        title: Lang.get("new_floor", Lang.language).toUpperCase()
        onTapped: root.sheetModel.addFloor()
    }
}
