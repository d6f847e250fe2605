import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The full-width square card (`r1W1H1`, `simple`, `dynamic`): the picture over the whole card
// under a shading, the name, subtitle and note at the bottom left, the portion and prices at the
// bottom right, the calories and ingredients at the top right.
ProductCardBase {
    id: root
    objectName: "product4x4"
    bare: picture.painted
    buttonsInset: 12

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

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 8

        ColumnLayout {
            Layout.preferredWidth: 2
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            spacing: 4
            ProductNameLine {
                Layout.fillWidth: true
                name: root.product.name ?? ""
                subTitle: root.product.subTitle ?? ""
                nameSize: 20
                subSize: 16
                color: root.textColor
            }
            MyText {
                objectName: "productNote"
                Layout.fillWidth: true
                visible: text !== ""
                text: root.product.note ?? ""
                fontSize: 12
                lineHeightPx: 16
                color: root.textColor
                maxLines: root.noteLines > 0 ? root.noteLines : 100
            }
        }
        ColumnLayout {
            Layout.preferredWidth: 1
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            spacing: 4
            MyText {
                Layout.fillWidth: true
                visible: (root.product.portion ?? "") !== ""
                horizontalAlignment: Text.AlignRight
                text: "(" + (root.product.portion ?? "") + ")"
                fontSize: 20
                lineHeightPx: 26
                maxLines: 1
                color: root.textColor
            }
            MyText {
                objectName: "productPrice"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: ProductRules.moneyWithCurrency(root.product.price ?? 0)
                fontSize: 20
                lineHeightPx: 26
                fontWeight: Font.Bold
                maxLines: 1
                color: root.textColor
                decoration: root.discounted ? "lineThrough" : "none"
            }
            MyText {
                objectName: "productDiscountedPrice"
                Layout.fillWidth: true
                visible: root.discounted
                horizontalAlignment: Text.AlignRight
                text: ProductRules.moneyWithCurrency(root.product.discountedPrice ?? 0)
                fontSize: 20
                lineHeightPx: 26
                fontWeight: Font.Bold
                maxLines: 1
                color: ProductRules.red
            }
        }
    }

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        spacing: 0
        CaloriesWidget {
            anchors.right: parent.right
            calories: root.product.calories ?? 0
        }
        Item { width: 1; height: (root.product.calories ?? 0) > 0 ? 8 : 0 }
        ProductIngredChips {
            anchors.right: parent.right
            ingreds: root.ingreds
        }
    }
}
