import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The full-width two-part card (`r1W2H1`, `r1W7H2`): the picture in the left part, the name,
// subtitle and note in the right part with the portion and the prices below them.
ProductCardBase {
    id: root
    objectName: "product4x2"

    readonly property real rightWidth: ProductRules.rightWidth(safeWidth, gap)
    readonly property real pictureWidth: Math.max(0, width - rightWidth)
    readonly property color ink: ProductRules.defaultTextColor

    ProductPicture {
        id: picture
        x: 0
        width: root.pictureWidth
        height: parent.height
        visible: !root.product.isNoImage
        source: root.product.imageUrlText ?? ""
        radius: root.cardRadius
        shade: shading.strength
        shadeRadius: shading.radius
    }
    ProductShade {
        id: shading
        width: root.pictureWidth
        height: parent.height
        radius: root.cardRadius
        strength: 0.38
        visible: !picture.painted
    }

    ColumnLayout {
        x: root.rightWidth + 12
        y: 12
        width: Math.max(0, root.width - x - 12)
        height: Math.max(0, root.height - 24)
        spacing: 4

        ProductNameLine {
            Layout.fillWidth: true
            name: root.product.name ?? ""
            subTitle: root.product.subTitle ?? ""
            nameSize: 16
            subSize: 13
            color: root.ink
        }
        MyText {
            objectName: "productNote"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignTop
            text: root.product.note ?? ""
            fontSize: 12
            lineHeightPx: 16
            color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.64)
            maxLines: root.noteLines > 0 ? root.noteLines : 100
            clip: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            MyText {
                Layout.fillWidth: true
                text: root.product.portion ?? ""
                fontSize: 14
                lineHeightPx: 20
                maxLines: 1
                color: root.ink
            }
            MyText {
                objectName: "productPrice"
                text: ProductRules.moneyWithCurrency(root.product.price ?? 0)
                fontSize: 16
                lineHeightPx: 22
                fontWeight: Font.Bold
                maxLines: 1
                wrapMode: Text.NoWrap
                color: root.ink
                decoration: root.discounted ? "lineThrough" : "none"
            }
            MyText {
                objectName: "productDiscountedPrice"
                visible: root.discounted
                text: ProductRules.moneyWithCurrency(root.product.discountedPrice ?? 0)
                fontSize: 16
                lineHeightPx: 22
                fontWeight: Font.Bold
                maxLines: 1
                wrapMode: Text.NoWrap
                color: ProductRules.red
            }
        }
    }

    CaloriesWidget {
        x: 8
        y: 8
        calories: root.product.calories ?? 0
    }
    ProductIngredChips {
        anchors.right: parent.right
        anchors.rightMargin: root.rightWidth + 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        horizontal: true
        ingreds: root.ingreds
    }
}
