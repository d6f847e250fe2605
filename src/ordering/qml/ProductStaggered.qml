import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The staggered card of the kiosk, the waiter and the manager: the picture in the upper two
// thirds, the name, subtitle and price line below, every size scaled with the screen's width.
Rectangle {
    id: root
    objectName: "productStaggered"

    property var product: ({})
    property var ingreds: []
    property int qty: 0
    property bool fill: false
    property real cardRadius: 0
    property bool discounted: false
    // The screen the scale follows and the tile's span across.
    property real screenWidth: 0
    property bool portrait: false
    property int crossCells: 24

    signal added()
    signal removed()
    signal removedAll()

    // The large flag is kept from the card's making.
    property int largeAtMake: -1
    Component.onCompleted: largeAtMake = ProductRules.staggered(screenWidth, portrait, crossCells).large ? 1 : 0
    readonly property var metrics: ProductRules.staggered(screenWidth, portrait, crossCells, largeAtMake)
    readonly property real s: metrics.scale
    readonly property color ink: ProductRules.defaultTextColor

    radius: cardRadius
    // The white box; while the picture paints its part (its white and shade included), only the
    // part below it is drawn (textBacking).
    color: picture.painted ? "transparent" : "white"

    // The faint shadow: the one-pixel ring around the card (only the ring is drawn: a filled
    // box under the card would blend every pixel of the card once more while it scrolls).
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.margins: -1
        radius: root.radius + 1
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.04)
    }

    MouseArea {
        id: tap
        objectName: "productCardTap"
        anchors.fill: parent
        onClicked: {
            ProductRules.feedback()
            root.added()
        }
        // Two quick taps are two more, not one.
        onDoubleClicked: root.added()
    }

    // The white box below the picture; its upper corners lie under the picture's square lower
    // edge.
    Rectangle {
        visible: picture.painted
        y: Math.max(0, pictureZone.height - root.radius)
        width: parent.width
        height: parent.height - y
        radius: root.radius
        color: "white"
    }

    Item {
        id: pictureZone
        width: parent.width
        height: parent.height * 2 / 3

        ProductPicture {
            id: picture
            anchors.fill: parent
            visible: !root.product.isNoImage
            source: root.product.imageUrlText ?? ""
            radius: root.cardRadius
            roundBottom: false
            backed: true
            shade: shading.strength
        }
        ProductShade {
            id: shading
            anchors.fill: parent
            visible: !picture.painted
            strength: 0.38
        }
    }

    Item {
        id: textZone
        anchors.top: pictureZone.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 8

        readonly property real nameLine: 19 * root.s * Theme.textScale
        readonly property real subLine: 15 * root.s * Theme.textScale
        readonly property real priceLine: 24 * root.s * Theme.textScale
        readonly property bool hasSub: (root.product.subTitle ?? "") !== ""
        // Lines that fit above the price line: the name first, then the subtitle.
        readonly property real free: height - priceLine
        readonly property int nameLines: Math.max(1, Math.min(2, Math.floor(free / nameLine)))
        readonly property int subLines: hasSub ? Math.max(0, Math.min(2, Math.floor((free - nameLines * nameLine) / subLine))) : 0

        Column {
            width: parent.width
            MyText {
                objectName: "productName"
                width: parent.width
                text: root.product.name ?? ""
                fontSize: 19 * root.s
                lineHeightPx: 19 * root.s
                fontWeight: Font.Bold
                maxLines: textZone.nameLines
                color: root.ink
            }
            // Parts that show only for some products or states are made only then.
            Loader {
                width: parent.width
                active: textZone.subLines > 0
                sourceComponent: MyText {
                    objectName: "productSubtitle"
                    text: root.product.subTitle ?? ""
                    fontSize: 16 * root.s
                    lineHeightPx: 15 * root.s
                    maxLines: Math.max(1, textZone.subLines)
                    color: root.ink
                }
            }
        }

        // The prices keep their size while they fit the card; a discounted pair too wide for a
        // narrow card shrinks as a whole instead of being cut off.
        Row {
            id: priceLine
            objectName: "priceLine"
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            transformOrigin: Item.BottomLeft
            scale: Math.min(1, parent.width / Math.max(1, implicitWidth))

            MyText {
                objectName: "productPrice"
                anchors.baseline: parent.bottom
                text: ProductRules.money(root.product.price ?? 0)
                fontSize: 25 * root.s
                lineHeightPx: 24 * root.s
                letterSpacing: 0.25
                fontWeight: Font.Bold
                wrapMode: Text.NoWrap
                maxLines: 1
                color: ProductRules.orange
                decoration: root.discounted ? "lineThrough" : "none"
            }
            MyText {
                anchors.baseline: parent.bottom
                text: "₮"
                fontSize: 16 * root.s
                lineHeightPx: 17 * root.s
                letterSpacing: 2
                fontWeight: Font.Medium
                wrapMode: Text.NoWrap
                color: ProductRules.orange
            }
            Item { width: 12; height: 1 }
            MyText {
                objectName: "productDiscountedPrice"
                anchors.baseline: parent.bottom
                visible: root.discounted
                text: ProductRules.money(root.product.discountedPrice ?? 0)
                fontSize: 18 * root.s
                lineHeightPx: 24 * root.s
                letterSpacing: 0.25
                fontWeight: Font.Bold
                wrapMode: Text.NoWrap
                color: ProductRules.red
            }
            MyText {
                anchors.baseline: parent.bottom
                visible: root.discounted
                text: "₮"
                fontSize: 12 * root.s
                lineHeightPx: 17 * root.s
                letterSpacing: 2
                fontWeight: Font.Medium
                wrapMode: Text.NoWrap
                color: ProductRules.red
            }
            Loader {
                anchors.baseline: parent.bottom
                baselineOffset: item ? item.baselineOffset : 0
                active: root.qty >= 1 && !root.fill
                sourceComponent: Row {
                    baselineOffset: times.baselineOffset
                    MyText {
                        id: times
                        objectName: "productTimes"
                        text: " × "
                        fontSize: 24 * root.s
                        lineHeightPx: 24 * root.s
                        letterSpacing: 0.25
                        fontWeight: Font.Bold
                        wrapMode: Text.NoWrap
                        color: Qt.rgba(0, 0.22, 0.3, 0.87)
                    }
                    MyText {
                        objectName: "productQty"
                        text: ProductRules.count(root.qty)
                        fontSize: 24 * root.s
                        lineHeightPx: 24 * root.s
                        letterSpacing: 0.25
                        fontWeight: Font.Bold
                        wrapMode: Text.NoWrap
                        color: root.ink
                    }
                }
            }
        }
    }

    Loader {
        x: 8
        y: 8
        active: (root.ingreds || []).length > 0
        sourceComponent: ProductIngredChips {
            ingreds: root.ingreds
        }
    }
    Loader {
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        active: (root.product.calories ?? 0) > 0
        sourceComponent: CaloriesWidget {
            calories: root.product.calories ?? 0
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0.97, 0.97, 0.98, 0.2)
        visible: tap.pressed
    }

    // The quantity layers are made only while the product is in the cart.
    Loader {
        anchors.fill: parent
        active: root.fill && root.qty >= 1
        sourceComponent: Rectangle {
            objectName: "productFillOverlay"
            anchors.fill: parent
            radius: root.radius
            color: Qt.rgba(0, 0, 0, 0.45)
            MyText {
                objectName: "productFillQty"
                anchors.centerIn: parent
                text: ProductRules.count(root.qty)
                fontSize: 64
                lineHeightPx: 80
                fontWeight: Font.Bold
                wrapMode: Text.NoWrap
                color: "white"
            }
            MyIconButton {
                objectName: "productFillCross"
                anchors.top: parent.top
                anchors.right: parent.right
                icon.source: Icons.close
                icon.width: 24
                icon.color: "white"
                iconPadding: 12
                onTapped: root.removedAll()
            }
        }
    }

    Loader {
        active: !root.fill && root.qty >= 1
        sourceComponent: Item {
            objectName: "productSimpleButtons"
            x: 6
            y: Math.max(0, root.metrics.buttonRowTop)
            width: root.width - 12
            height: trash.height
            ProductRemoveButton {
                anchors.left: parent.left
                visible: root.qty >= 2
                iconSize: 20 * root.s
                inner: 8
                onTapped: root.removed()
            }
            ProductTrashButton {
                id: trash
                anchors.right: parent.right
                iconSize: 20 * root.s
                inner: 8
                onTapped: root.removedAll()
            }
        }
    }
}
