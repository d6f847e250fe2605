import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Ordering

// The products of a category: each as the card its layout names, at its tile's place in the
// grid (ProductGridModel); or, when the category has list products, as a column of rows.
Flickable {
    id: root

    required property ProductGridModel grid

    contentWidth: width
    contentHeight: root.grid.isList ? rows.implicitHeight + 16 : root.grid.contentHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    onWidthChanged: root.grid.width = width
    Component.onCompleted: root.grid.width = width

    Repeater {
        model: root.grid.isList ? null : root.grid
        delegate: Item {
            id: tile
            required property int index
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
                sourceComponent: ({
                    "Product4x4": c4x4, "Product4x2": c4x2, "Product4x3x1": c4x3x1, "Product2xn": c2xn,
                    "Product2x3b": c2x3b, "Product3xn": c3xn, "Product1x1": c1x1,
                    "ProductStaggered": cStaggered, "ProductList": c4x4
                })[tile.card]
            }

            Component { id: c4x4; Product4x4 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
            Component { id: c4x2; Product4x2 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
            Component { id: c4x3x1; Product4x3x1 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
            Component { id: c2xn; Product2xn { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
            Component { id: c2x3b; Product2x3b { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
            Component { id: c3xn; Product3xn { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
            Component { id: c1x1; Product1x1 { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; noteLines: tile.noteLines; cardRadius: root.grid.radius; textColor: root.grid.textColor; fill: root.grid.fill; safeWidth: root.grid.screenWidth; gap: root.grid.gap; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
            Component { id: cStaggered; ProductStaggered { product: tile.product; ingreds: tile.ingreds; qty: tile.qty; discounted: tile.discounted; cardRadius: root.grid.radius; fill: root.grid.fill; screenWidth: root.grid.screenWidth; portrait: root.grid.portrait; crossCells: tile.crossCells; onAdded: root.grid.add(tile.index); onRemoved: root.grid.remove(tile.index); onRemovedAll: root.grid.removeAll(tile.index) } }
        }
    }

    Column {
        id: rows
        visible: root.grid.isList
        x: 8
        y: 8
        width: root.width - 16
        Repeater {
            model: root.grid.isList ? root.grid : null
            delegate: Item {
                id: line
                required property int index
                required property var product
                required property int qty
                required property bool discounted
                width: rows.width
                height: row.implicitHeight
                ProductList {
                    id: row
                    width: parent.width
                    product: line.product
                    qty: line.qty
                    discounted: line.discounted
                    cardRadius: root.grid.radius
                    textColor: ProductRules.defaultTextColor
                    bottomMargin: root.grid.gap
                    onAdded: root.grid.add(line.index)
                    onRemovedAll: root.grid.removeAll(line.index)
                }
            }
        }
    }
}
