import QtQuick
import Vurn.Ui
import Vurn.Ordering

// One product of the footer's strip of chosen products: its picture with the cart quantity in a
// badge beside it and the cross at the top right, the name under them. Nothing is drawn over
// the picture. A tap on the tile types an exact quantity; the cross takes the product out of the
// cart.
Rectangle {
    id: root
    objectName: "productMini"

    // The product (a Product record) and the scale of its texts and icon.
    property var product
    property real f: 1

    // The room around the parts and between them.
    readonly property real pad: 4

    ProductMiniModel {
        id: mini
        product: root.product
    }

    radius: 4
    color: "white"
    // The faint shadow: black at 2 %.
    border.width: 1
    border.color: Qt.rgba(0, 0, 0, 0.02)

    // The tap that types a quantity: the whole tile but the cross.
    Item {
        objectName: "productMiniLayer"
        anchors.fill: parent
        visible: mini.qty >= 1
        TapHandler {
            onTapped: mini.editQty()
        }
    }

    // The name's line at the foot, the picture (a square) above it on the left, the quantity's
    // badge between the picture and the cross. The picture leaves the badge room for two digits
    // at least; a longer quantity is drawn smaller.
    readonly property real topHeight: Math.max(0, name.y - 2 * pad)
    readonly property real badgeRoom: 24 * f

    ProductPicture {
        id: picture
        objectName: "productMiniPicture"
        x: root.pad
        y: root.pad
        width: Math.max(0, Math.min(root.topHeight, root.width - 4 * root.pad - remove.width - root.badgeRoom))
        height: width
        source: root.product && !root.product.isNoImage ? root.product.imageUrlText : ""
        radius: 4
    }

    // The cart quantity in a badge, as the group tiles show theirs.
    Rectangle {
        id: badge
        objectName: "productMiniBadge"
        readonly property real room: Math.max(0, remove.x - root.pad - x)
        x: picture.x + picture.width + root.pad
        anchors.verticalCenter: picture.verticalCenter
        visible: mini.qty >= 1
        height: Math.min(16 * root.f, room)
        width: Math.min(room, Math.max(height, qty.implicitWidth + 8 * root.f))
        radius: height / 2
        color: "#00394D"
        MyText {
            id: qty
            objectName: "productMiniQty"
            anchors.fill: parent
            anchors.leftMargin: 4 * root.f
            anchors.rightMargin: 4 * root.f
            horizontalAlignment: Text.AlignHCenter
            text: ProductRules.count(mini.qty)
            color: "white"
            fontSize: 11 * root.f
            fontWeight: 700
            lineHeightPx: 16 * root.f
            maxLines: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(7 * Theme.textScale)
        }
    }

    // One line; a name too long for it is drawn smaller.
    MyText {
        id: name
        objectName: "productMiniName"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: root.pad
        text: mini.name
        color: "#00394D"
        fontSize: 8 * root.f
        fontWeight: 500
        lineHeightPx: 10 * root.f
        letterSpacing: 0.25
        maxLines: 1
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(7 * Theme.textScale)
    }

    MyIconButton {
        id: remove
        objectName: "productMiniRemove"
        visible: mini.qty >= 1
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: root.pad
        icon.source: Icons.close
        icon.width: 16 * root.f
        icon.color: "#00394D"
        iconPadding: 0
        onTapped: mini.removeAll()
    }
}
