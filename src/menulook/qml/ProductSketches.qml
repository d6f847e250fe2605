import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// The product layout chooser: the product padding and corner radius sliders over nine drawn
// miniatures. Opened from the hub, a choice sets the layout of the whole restaurant; opened by a
// long press on a group of the menu, that group's own layout.
Page {
    id: root
    objectName: "productSketches"

    // The shared record from the hub; without one, the restaurant (a Master) given.
    property MenuLookRecord record: null
    property var master
    // The group whose layout is chosen (a ProductGroup), or its id and name; empty: the restaurant.
    property var group
    property string groupId: group && group.id ? group.id : ""
    property string groupName: group && group.name ? group.name : ""
    property string result: ""

    signal closed(string result)
    StackView.onRemoved: root.closed(root.result)

    readonly property MenuLookRecord look: record ? record : ownRecord
    readonly property real lookWidth: SketchGeometry.contentWidth(width)
    readonly property real tileSize: SketchGeometry.tileSize(lookWidth)

    MenuLookRecord { id: ownRecord }
    Component.onCompleted: {
        if (!record)
            ownRecord.load(root.master)
        root.look.clampProductNumbers()
    }

    background: Rectangle { color: Theme.background }

    BackOnEscape { page: root }

    header: PageAppBar {
        objectName: "productSketchesAppBar"
        title: Lang.get("product_sketches", Lang.language).toUpperCase()
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight + 50
        clip: true

        Column {
            id: column
            x: (body.width - width) / 2
            width: root.lookWidth - 32
            y: 16
            spacing: 16

            LookSlider {
                width: parent.width
                record: root.look
                field: "productPadding"
                title: Lang.get("product_padding", Lang.language)
                from: 2
                to: 16
                gauge: "padding"
            }
            LookSlider {
                width: parent.width
                record: root.look
                field: "productRadius"
                title: Lang.get("radius_product", Lang.language)
                from: 0
                to: 16
                gauge: "radius"
            }

            Grid {
                objectName: "productSketchGrid"
                columns: 2
                spacing: 16
                anchors.horizontalCenter: parent.horizontalCenter
                Repeater {
                    model: 9
                    delegate: ProductSketch {
                        required property int modelData
                        readonly property var tile: SketchGeometry.productTile(modelData)
                        index: modelData
                        size: root.tileSize
                        cornerRadius: root.look ? root.look.productRadius : 0
                        padding: root.look ? root.look.productPadding : 0
                        columns: tile.columns ?? 1
                        aspectRatio: tile.aspectRatio ?? 1
                        cardCount: tile.cardCount ?? 1
                        dynamicLayout: modelData === 8
                        isSelected: root.look !== null && root.look.productModel >= 0 && root.look.selectedProductTile(root.groupId) === modelData
                        onTapped: i => root.look.chooseProductLayout(i, root.groupId, root.groupName)
                    }
                }
            }
        }
    }
}
