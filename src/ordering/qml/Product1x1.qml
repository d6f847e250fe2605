import QtQuick
import Vurn.Ui
import Vurn.Ordering

// The quarter-width card (`r4W1H1`): the picture under a shading, the name at the bottom left,
// small price badges at the top right.
ProductCardBase {
    id: root
    objectName: "product1x1"
    bare: picture.painted
    overlayFont: 32
    overlayLine: 40
    crossSize: 20
    crossMargin: 6

    ProductPicture {
        id: picture
        anchors.fill: parent
        visible: !root.product.isNoImage
        source: root.product.imageUrlText ?? ""
        radius: root.cardRadius
        backed: true
        shade: shading.strength
        shadeRadius: shading.radius
    }
    ProductShade {
        id: shading
        anchors.fill: parent
        radius: root.cardRadius
        strength: 0.38
        visible: !picture.painted
    }
    MyText {
        objectName: "productName"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 6
        text: root.product.name ?? ""
        fontSize: 12
        lineHeightPx: 16
        fontWeight: Font.Medium
        maxLines: 2
        color: root.textColor
    }
    ProductPriceBadge {
        objectName: "priceBadge"
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: 4
        small: true
        amount: root.product.price ?? 0
        struck: root.discounted
    }
    ProductPriceBadge {
        objectName: "discountedBadge"
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: 20
        small: true
        visible: root.discounted
        amount: root.product.discountedPrice ?? 0
        textColor: ProductRules.red
    }
}
