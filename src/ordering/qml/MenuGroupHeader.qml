import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Ordering

// The group selector in the menu's header, in the style's group layout (GroupStripModel): the
// staggered grid of tiles, a horizontal list of chips or icons, or the selected group's name.
// Its height is the strip's menuHeight.
Item {
    id: root
    objectName: "menuGroupHeader"

    required property GroupStripModel strip
    // Long presses reach the owner only.
    property bool longPressable: false

    signal groupTapped(int row)
    signal groupLongPressed(int row)

    implicitHeight: strip.menuHeight
    height: strip.menuHeight
    clip: true

    // The staggered grid (gridText and grid).
    Rectangle {
        objectName: "groupGrid"
        anchors.fill: parent
        visible: root.strip.header === "staggered"
        color: "white"

        Repeater {
            model: root.strip.header === "staggered" ? root.strip : null
            delegate: Item {
                id: cell
                required property int index
                required property string name
                required property string svgUrl
                required property bool iconEmpty
                required property bool selected
                required property int qty
                required property bool inGrid
                required property real tileX
                required property real tileY
                visible: inGrid
                x: tileX
                y: tileY
                width: root.strip.tileWidth
                height: root.strip.tileHeight

                // Only the tiles the grid shows are made.
                Loader {
                    anchors.fill: parent
                    active: cell.inGrid
                    sourceComponent: root.strip.layout === 0 ? textTile : iconTile
                }
                Component {
                    id: textTile
                    MenuGroupGridText {
                        name: cell.name
                        selected: cell.selected
                        qty: cell.qty
                        accent: root.strip.defaultAccent
                        cornerRadius: root.strip.radius
                        longPressable: root.longPressable
                        onTapped: root.groupTapped(cell.index)
                        onLongPressed: root.groupLongPressed(cell.index)
                    }
                }
                Component {
                    id: iconTile
                    MenuGroupGrid {
                        name: cell.name
                        svgUrl: cell.svgUrl
                        iconEmpty: cell.iconEmpty
                        selected: cell.selected
                        qty: cell.qty
                        accent: root.strip.iconAccent
                        cornerRadius: root.strip.radius
                        iconSize: root.strip.iconSize
                        nameSize: root.strip.nameSize
                        badgeInset: root.strip.badgeInset
                        longPressable: root.longPressable
                        onTapped: root.groupTapped(cell.index)
                        onLongPressed: root.groupLongPressed(cell.index)
                    }
                }
            }
        }
    }

    // The horizontal lists (listText, list, listIcon): a white band with 8 free above and below.
    Rectangle {
        objectName: "groupList"
        anchors.fill: parent
        visible: root.strip.header === "list"
        color: "white"

        ListView {
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            model: root.strip.header === "list" ? root.strip : null
            delegate: Item {
                id: chip
                required property int index
                required property string name
                required property string svgUrl
                required property bool selected
                required property int qty
                required property real leftMargin
                required property real rightMargin
                width: loader.item ? loader.item.implicitWidth : 0
                height: ListView.view.height

                Loader {
                    id: loader
                    height: parent.height
                    sourceComponent: root.strip.layout === 3 ? iconChip : textChip
                }
                Component {
                    id: textChip
                    MenuGroupList {
                        height: chip.height
                        name: chip.name
                        svgUrl: chip.svgUrl
                        selected: chip.selected
                        qty: chip.qty
                        dotColor: root.strip.defaultAccent
                        cornerRadius: root.strip.radius
                        leftMargin: chip.leftMargin
                        rightMargin: chip.rightMargin
                        showIcon: root.strip.layout === 6
                        longPressable: root.longPressable
                        onTapped: root.groupTapped(chip.index)
                        onLongPressed: root.groupLongPressed(chip.index)
                    }
                }
                Component {
                    id: iconChip
                    MenuGroupListIcon {
                        height: chip.height
                        name: chip.name
                        svgUrl: chip.svgUrl
                        selected: chip.selected
                        qty: chip.qty
                        dotColor: root.strip.defaultAccent
                        borderColor: root.strip.borderColor
                        cornerRadius: root.strip.radius
                        leftMargin: chip.leftMargin
                        rightMargin: chip.rightMargin
                        longPressable: root.longPressable
                        onTapped: root.groupTapped(chip.index)
                        onLongPressed: root.groupLongPressed(chip.index)
                    }
                }
            }
        }
    }

    // The stack layout: the selected group's name.
    Rectangle {
        objectName: "groupStackTitle"
        anchors.fill: parent
        visible: root.strip.header === "stack"
        color: "white"
        MyText {
            objectName: "selectedGroupName"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 8
            anchors.bottomMargin: 4
            text: root.strip.selectedName
            fontSize: 30
            lineHeightPx: 40
            fontWeight: Font.Bold
            maxLines: 1
            wrapMode: Text.NoWrap
            color: "#00394D"
        }
    }
}
