import QtQuick
import Vurn.Ui
import Vurn.Ordering

// The third-width card (`r3W1H1`, `r3W2H3`): the picture under a shading, the name at the
// bottom, small price badges at the top right.
ProductCardBase {
    id: root
    objectName: "product3xn"
    bare: picture.painted
    overlayFont: 48
    overlayLine: 60
    crossSize: 20
    crossMargin: 10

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
        strength: 0.45
        visible: !picture.painted
    }
    MyText {
        objectName: "productName"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        text: root.product.name ?? ""
        fontSize: 12
        lineHeightPx: 16
        fontWeight: Font.Bold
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
    CaloriesWidget {
        x: 8
        y: 8
        calories: root.product.calories ?? 0
    }
}
