import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The half-width card (`r2W1H1`, `r2W2H3f`): the picture under a shading, the subtitle and name
// at the bottom, the price badges at the top right.
ProductCardBase {
    id: root
    objectName: "product2xn"
    bare: picture.painted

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

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 2
        MyText {
            objectName: "productSubtitle"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.product.subTitle ?? ""
            fontSize: 12
            lineHeightPx: 16
            fontWeight: Font.Medium
            maxLines: 2
            color: root.textColor
        }
        MyText {
            objectName: "productName"
            Layout.fillWidth: true
            text: root.product.name ?? ""
            fontSize: 16
            lineHeightPx: 21
            fontWeight: Font.Bold
            maxLines: 2
            color: root.textColor
        }
    }

    ProductPriceBadge {
        objectName: "priceBadge"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        amount: root.product.price ?? 0
        struck: root.discounted
    }
    ProductPriceBadge {
        objectName: "discountedBadge"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 40
        visible: root.discounted
        amount: root.product.discountedPrice ?? 0
        textColor: ProductRules.red
    }
    CaloriesWidget {
        x: 8
        y: 8
        calories: root.product.calories ?? 0
    }
    ProductIngredChips {
        x: 8
        y: (root.product.calories ?? 0) > 0 ? 32 : 8
        ingreds: root.ingreds
    }
}
