import QtQuick
import Vurn.Ui
import Vurn.Ordering

// One product of the footer's strip of chosen products: its picture under a dark layer with the
// cart quantity and the name; a tap on the layer types an exact quantity, the cross takes the
// product out of the cart.
Rectangle {
    id: root
    objectName: "productMini"

    // The product (a Product record) and the scale of its texts and icon.
    property var product
    property real f: 1

    ProductMiniModel {
        id: mini
        product: root.product
    }

    radius: 4
    color: "white"
    // The faint shadow: black at 2 %.
    border.width: 1
    border.color: Qt.rgba(0, 0, 0, 0.02)

    ProductPicture {
        objectName: "productMiniPicture"
        anchors.fill: parent
        visible: root.product ? !root.product.isNoImage : false
        source: root.product ? root.product.imageUrlText : ""
        radius: 4
    }

    Rectangle {
        anchors.fill: parent
        radius: 4
        gradient: Gradient {
            GradientStop { position: 0.4; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.45) }
        }
    }

    Rectangle {
        objectName: "productMiniLayer"
        anchors.fill: parent
        radius: 4
        visible: mini.qty >= 1
        color: Qt.rgba(0, 0, 0, 0.45)

        Column {
            anchors.centerIn: parent
            width: parent.width - 4
            spacing: 0

            MyText {
                objectName: "productMiniQty"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: mini.qty
                color: "white"
                fontSize: 20 * root.f
                fontWeight: 700
                lineHeightPx: 24 * root.f
                maxLines: 1
            }
            MyText {
                objectName: "productMiniName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: mini.name
                color: "white"
                fontSize: 8 * root.f
                fontWeight: 500
                lineHeightPx: 8 * root.f
                letterSpacing: 0.25
                maxLines: 2
            }
        }

        TapHandler {
            onTapped: mini.editQty()
        }
    }

    MyIconButton {
        objectName: "productMiniRemove"
        visible: mini.qty >= 1
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 5 * root.f
        icon.source: Icons.close
        icon.width: 16 * root.f
        icon.color: "white"
        iconPadding: 0
        onTapped: mini.removeAll()
    }
}
