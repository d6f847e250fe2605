import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The one-line product row of the list layout: a red cross while the product is in the cart,
// the name, and at the end the quantity and the prices in thousands. A tap adds one.
Item {
    id: root
    objectName: "productList"

    property var product: ({})
    property int qty: 0
    property real cardRadius: 0
    property color textColor: ProductRules.defaultTextColor
    property real bottomMargin: 8
    property bool discounted: false

    signal added()
    signal removedAll()

    implicitHeight: box.implicitHeight + bottomMargin

    Rectangle {
        id: box
        width: parent.width
        implicitHeight: Math.max(56, row.implicitHeight)
        height: implicitHeight
        radius: root.cardRadius
        color: "white"

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -2
            radius: root.cardRadius + 2
            color: Qt.rgba(0, 0, 0, 0.03)
        }

        MouseArea {
            id: tap
            objectName: "productListTap"
            anchors.fill: parent
            onClicked: {
                ProductRules.feedback()
                root.added()
            }
            // Two quick taps are two more, not one.
            onDoubleClicked: root.added()
        }
        Rectangle {
            anchors.fill: parent
            radius: root.cardRadius
            color: Qt.rgba(0, 0, 0, 0.12)
            visible: tap.pressed
        }

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.rightMargin: 16
            spacing: 0

            MyIconButton {
                objectName: "productListCross"
                visible: root.qty >= 1
                icon.source: Icons.close
                icon.width: 20
                icon.color: ProductRules.red
                iconPadding: 18
                borderRadius: root.cardRadius
                onTapped: root.removedAll()
            }
            Item {
                visible: root.qty < 1
                Layout.preferredWidth: 24
                Layout.preferredHeight: 1
            }
            MyText {
                objectName: "productName"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                Layout.rightMargin: 16
                text: root.product.name ?? ""
                fontSize: 16
                lineHeightPx: 24
                letterSpacing: 0.1
                fontWeight: Font.Medium
                maxLines: 2
                color: root.textColor
            }
            MyText {
                objectName: "productListQty"
                visible: root.qty >= 1
                text: ProductRules.count(root.qty) + " × "
                fontSize: 16
                lineHeightPx: 24
                fontWeight: Font.Bold
                wrapMode: Text.NoWrap
                color: ProductRules.orange
            }
            MyText {
                objectName: "productPrice"
                text: ProductRules.priceBadgeText(root.product.price ?? 0)
                fontSize: 16
                lineHeightPx: 24
                fontWeight: Font.Light
                wrapMode: Text.NoWrap
                color: root.textColor
                decoration: root.discounted ? "lineThrough" : "none"
                decorationThickness: 3
            }
            Item { visible: root.discounted; Layout.preferredWidth: 10; Layout.preferredHeight: 1 }
            MyText {
                objectName: "productDiscountedPrice"
                visible: root.discounted
                text: ProductRules.priceBadgeText(root.product.discountedPrice ?? 0)
                fontSize: 16
                lineHeightPx: 24
                fontWeight: Font.Light
                wrapMode: Text.NoWrap
                color: ProductRules.red
            }
        }
    }
}
