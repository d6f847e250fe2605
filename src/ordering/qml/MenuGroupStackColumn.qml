import QtQuick
import QtQuick.Controls
import Vurn.Ordering

// The stack layout's column of groups along the left edge, 48 wide.
ListView {
    id: root
    objectName: "menuGroupStackColumn"

    required property GroupStripModel strip

    signal groupTapped(int row)

    width: 48
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    model: strip
    delegate: Item {
        id: entry
        required property int index
        required property string svgUrl
        required property bool selected
        required property int qty
        required property real topRightRadius
        required property real bottomRightRadius
        width: 48
        height: 48
        MenuGroupStack {
            svgUrl: entry.svgUrl
            selected: entry.selected
            qty: entry.qty
            selectedColor: root.strip.defaultAccent
            topRightRadius: entry.topRightRadius
            bottomRightRadius: entry.bottomRightRadius
            onTapped: root.groupTapped(entry.index)
        }
    }
}
