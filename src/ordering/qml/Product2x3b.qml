import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The tall half-width card with its texts below the picture (`r2W2H3h`): the name, the subtitle
// or note, and a row with the price and the portion.
ProductCardBase {
    id: root
    objectName: "product2x3b"
    bare: picture.painted

    readonly property real imageWidth: ProductRules.imageWidth(safeWidth, gap)
    readonly property real pictureHeight: Math.max(0, height - imageWidth)
    readonly property color ink: ProductRules.defaultTextColor

    // The white box below the picture while the picture paints its part; its upper corners lie
    // under the picture's square lower edge.
    Rectangle {
        visible: picture.painted
        y: Math.max(0, root.pictureHeight - root.radius)
        width: parent.width
        height: parent.height - y
        radius: root.radius
        color: "white"
    }
    ProductPicture {
        id: picture
        width: parent.width
        height: root.pictureHeight
        visible: !root.product.isNoImage
        source: root.product.imageUrlText ?? ""
        radius: root.cardRadius
        roundBottom: false
        backed: true
        shade: shading.strength
        shadeRadius: shading.radius
    }
    ProductShade {
        id: shading
        width: parent.width
        height: root.pictureHeight
        radius: root.cardRadius
        strength: 0.38
        visible: !picture.painted
    }

    ColumnLayout {
        x: 12
        y: Math.min(2 * root.imageWidth + 28, root.pictureHeight + 8)
        width: Math.max(0, root.width - 24)
        height: Math.max(0, root.height - y - 12)
        spacing: 2
        MyText {
            objectName: "productName"
            Layout.fillWidth: true
            text: root.product.name ?? ""
            fontSize: 16
            lineHeightPx: 21
            fontWeight: Font.Bold
            maxLines: 1
            wrapMode: Text.NoWrap
            color: root.ink
        }
        MyText {
            Layout.fillWidth: true
            text: (root.product.subTitle ?? "") !== "" ? root.product.subTitle : (root.product.note ?? "")
            visible: text !== ""
            fontSize: 12
            lineHeightPx: 16
            maxLines: 1
            wrapMode: Text.NoWrap
            color: root.ink
        }
        Item { Layout.fillHeight: true; Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            MyText {
                objectName: "productPrice"
                Layout.fillWidth: true
                text: ProductRules.moneyWithCurrency(root.product.discountedPrice ?? 0)
                fontSize: 14
                lineHeightPx: 20
                fontWeight: Font.Bold
                maxLines: 1
                wrapMode: Text.NoWrap
                color: root.ink
            }
            MyText {
                text: root.product.portion ?? ""
                fontSize: 12
                lineHeightPx: 16
                maxLines: 1
                wrapMode: Text.NoWrap
                color: root.ink
            }
        }
    }

    ProductIngredChips {
        x: 8
        y: 8
        ingreds: root.ingreds
    }
    CaloriesWidget {
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        calories: root.product.calories ?? 0
    }
}
