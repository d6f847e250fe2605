import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// The numbered product row of the owner's product order screen: the position, the name and the
// regular price in thousands (struck through when discounted). It changes nothing on a tap.
Item {
    id: root
    objectName: "productListOrder"

    property var product: ({})
    property real cardRadius: 0
    property color textColor: ProductRules.defaultTextColor
    property real bottomMargin: 8
    property int position: 1
    readonly property bool discounted: ProductRules.isDiscounted(product.price ?? 0, product.discountedPrice ?? 0)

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

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 16
            spacing: 0
            MyText {
                objectName: "productName"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                Layout.rightMargin: 16
                text: root.position + ". " + (root.product.name ?? "")
                fontSize: 16
                lineHeightPx: 24
                letterSpacing: 0.1
                fontWeight: Font.Medium
                maxLines: 2
                color: root.textColor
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
            Item { Layout.preferredWidth: 10; Layout.preferredHeight: 1 }
        }
    }
}
