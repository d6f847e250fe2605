import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Ordering

// The products of a category: each as the card its layout names, at its tile's place in the
// grid (ProductGridModel); or, when the category has list products, as a column of rows.
// Cards and rows are made only near the view: the tiles of a band that reaches half a view
// height to one above and below it (TileBand), the rows as the list view makes them. A hidden
// product area makes none.
ListView {
    id: root

    required property ProductGridModel grid
    // Cards are made while the area shows.
    property bool active: visible
    // How far above and below the view cards are made ahead of the scroll.
    property real ahead: Math.max(400, height)

    contentWidth: width
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    cacheBuffer: Math.max(0, ahead)
    currentIndex: -1
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    // The grid is one item as high as its tiles; the list is one item a row.
    model: root.grid.isList ? (root.active ? root.grid : null) : 1
    delegate: Item {
        id: slot
        // The delegate's row and its roles (a number model in the grid's case, with none).
        readonly property int row: index
        readonly property var roles: model
        width: root.width
        height: content.item ? content.item.height : 0

        Loader {
            id: content
            width: parent.width
            sourceComponent: root.grid.isList ? rowItem : tileCanvas
        }

        // A list row, 8 pixels in from the sides; the first keeps 8 free above it, the last below.
        Component {
            id: rowItem
            Item {
                readonly property real above: slot.row === 0 ? 8 : 0
                readonly property real below: slot.row === root.count - 1 ? 8 : 0
                width: root.width
                height: row.implicitHeight + above + below
                ProductList {
                    id: row
                    x: 8
                    y: parent.above
                    width: root.width - 16
                    product: slot.roles.product ?? ({})
                    qty: slot.roles.qty ?? 0
                    discounted: slot.roles.discounted ?? false
                    cardRadius: root.grid.radius
                    textColor: ProductRules.defaultTextColor
                    bottomMargin: root.grid.gap
                    onAdded: root.grid.add(slot.row)
                    onRemovedAll: root.grid.removeAll(slot.row)
                }
            }
        }
    }

    onWidthChanged: root.grid.width = width
    Component.onCompleted: root.grid.width = width

    TileBand {
        id: band
        source: root.grid
        active: root.active && !root.grid.isList
        top: root.contentY
        bottom: root.contentY + root.height
        margin: root.ahead
    }

    Component {
        id: tileCanvas
        Item {
            width: root.width
            height: root.grid.isList ? 0 : root.grid.contentHeight

            Repeater {
                model: band
                delegate: Item {
                    id: tile
                    required property int row
                    required property var product
                    required property string card
                    required property int crossCells
                    required property real tileX
                    required property real tileY
                    required property real tileWidth
                    required property real tileHeight
                    required property int qty
                    required property bool discounted
                    required property int noteLines
                    required property var ingreds

                    objectName: "productTile"
                    x: tileX
                    y: tileY
                    width: tileWidth
                    height: tileHeight

                    Loader {
                        anchors.fill: parent
                        // A card in the band beyond the view is made between frames (where the
                        // engine incubates); one in view, or one that scrolls into view before it
                        // is done, is made at once.
                        asynchronous: tile.tileY > root.contentY + root.height || tile.tileY + tile.tileHeight < root.contentY
                        sourceComponent: ({
                            "Product4x4": c4x4, "Product4x2": c4x2, "Product4x3x1": c4x3x1, "Product2xn": c2xn,
                            "Product2x3b": c2x3b, "Product3xn": c3xn, "Product1x1": c1x1,
                            "ProductStaggered": cStaggered, "ProductList": c4x4
                        })[tile.card]
                    }

                    Component { id: c4x4; Product4x4 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                    Component { id: c4x2; Product4x2 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                    Component { id: c4x3x1; Product4x3x1 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                    Component { id: c2xn; Product2xn { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                    Component { id: c2x3b; Product2x3b { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                    Component { id: c3xn; Product3xn { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                    Component { id: c1x1; Product1x1 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                    Component { id: cStaggered; ProductStaggered { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; cardRadius: root.grid.radius; fill: root.grid.fill; screenWidth: root.grid.screenWidth; portrait: root.grid.portrait; crossCells: tile.crossCells; onAdded: root.grid.add(tile.row); onRemoved: root.grid.remove(tile.row); onRemovedAll: root.grid.removeAll(tile.row) } }
                }
            }
        }
    }
}
