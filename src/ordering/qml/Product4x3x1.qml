import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The full-width strip (`r1W3H1`): the picture under a shading from the left, the name and note
// at the left, the price at the bottom left, the portion and calories at the top right.
ProductCardBase {
    id: root
    objectName: "product4x3x1"
    bare: picture.painted

    ProductPicture {
        id: picture
        anchors.fill: parent
        visible: !root.product.isNoImage
        source: root.product.imageUrlText ?? ""
        radius: root.cardRadius
        backed: true
        shade: shading.strength
        shadeFromLeft: shading.fromLeft
        shadeRadius: shading.radius
    }
    ProductShade {
        id: shading
        anchors.fill: parent
        radius: root.cardRadius
        fromLeft: true
        strength: 0.87
        visible: !picture.painted
    }

    Column {
        x: 12
        y: 12
        width: Math.max(0, root.width - 12 - 120)
        spacing: 2
        ProductNameLine {
            width: parent.width
            name: root.product.name ?? ""
            subTitle: root.product.subTitle ?? ""
            nameSize: 16
            subSize: 13
            color: root.textColor
        }
        MyText {
            objectName: "productNote"
            width: parent.width
            visible: text !== ""
            text: root.product.note ?? ""
            fontSize: 12
            lineHeightPx: 16
            maxLines: Math.max(1, Math.floor((root.height - 12 - 26 - 32) / 16))
            color: root.textColor
        }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        spacing: 8
        MyText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: root.product.portion ?? ""
            fontSize: 14
            lineHeightPx: 20
            maxLines: 1
            wrapMode: Text.NoWrap
            color: root.textColor
        }
        CaloriesWidget {
            anchors.verticalCenter: parent.verticalCenter
            calories: root.product.calories ?? 0
            background: Qt.rgba(1, 1, 1, 0.64)
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 8
        MyText {
            objectName: "productPrice"
            Layout.fillWidth: true
            text: ProductRules.moneyWithCurrency(root.product.discountedPrice ?? 0)
            fontSize: 16
            lineHeightPx: 22
            fontWeight: Font.Bold
            maxLines: 1
            color: root.textColor
        }
        ProductIngredChips {
            horizontal: true
            ingreds: root.ingreds
        }
    }
}
