import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Ordering

// The categories of the selected group as a horizontal row of chips.
ListView {
    id: root
    objectName: "menuCategoryBar"

    required property GroupCategoryModel categories

    signal categoryTapped(int row)

    orientation: ListView.Horizontal
    boundsBehavior: Flickable.StopAtBounds
    // As high as a chip: its name's line (in the text scale), 16 around it and the gap above.
    implicitHeight: Math.ceil(20 * Theme.textScale) + 16 + categories.gap
    clip: true
    model: categories
    delegate: Item {
        id: entry
        required property int index
        required property string name
        required property bool selected
        required property int qty
        required property real rightMargin
        width: chip.implicitWidth
        height: chip.implicitHeight
        MenuCategory {
            id: chip
            name: entry.name
            selected: entry.selected
            qty: entry.qty
            color: root.categories.color
            outerMargin: root.categories.gap
            rightMargin: entry.rightMargin
            onTapped: root.categoryTapped(entry.index)
        }
    }
}
