import QtQuick
import QtQuick.Controls

// One product of the footer's strip of chosen products. This tile only shows the product's
// quantity and name until the strip tile replaces it.
Rectangle {
    id: root
    objectName: "productMini"

    // The product (a Product record) and the scale of its texts and icon.
    property var product
    property real f: 1

    radius: 4
    color: "white"
    Label {
        anchors.centerIn: parent
        text: root.product ? root.product.qty() + " " + root.product.name : ""
        color: "black"
    }
}
