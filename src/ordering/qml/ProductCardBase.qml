import QtQuick
import Vurn.Ui
import Vurn.Ordering

// What every grid card shares: a white box with the corner radius and a faint shadow, a tap
// anywhere outside its buttons to add one, and the quantity layers by fill type: with `fill`
// a dark layer with the quantity and a cross, otherwise a cross (and a minus from 2 on).
Rectangle {
    id: root

    property var product: ({})
    // The ingredient icons as {name, url, size}, in list order.
    property var ingreds: []
    property int qty: 0
    property real cardRadius: 0
    property color textColor: ProductRules.defaultTextColor
    property bool fill: false
    property bool discounted: false
    property int noteLines: 0
    // The window's safe width and the grid's gap (the two-part cards work out their parts).
    property real safeWidth: 0
    property real gap: 0
    // The quantity layers' sizes (the smaller cards shrink them).
    property real overlayFont: 64
    property real overlayLine: 80
    property real crossSize: 24
    property real crossMargin: 12
    property real buttonsInset: 8
    property real buttonsTop: buttonsInset
    property real buttonIconSize: 24
    property real buttonInner: 8

    default property alias content: contentLayer.data

    signal added()
    signal removed()
    signal removedAll()

    // The card's picture paints the whole box, its white included (a card sets it while its
    // picture does): no white box is drawn under it.
    property bool bare: false

    radius: cardRadius
    color: bare ? "transparent" : "white"

    // The faint shadow: the one-pixel ring around the card (only the ring is drawn: a filled
    // box under the card would blend every pixel of the card once more while it scrolls).
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.margins: -1
        radius: root.radius + 1
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.04)
    }

    MouseArea {
        id: tap
        objectName: "productCardTap"
        anchors.fill: parent
        onClicked: {
            ProductRules.feedback()
            root.added()
        }
        // Two quick taps are two more, not one.
        onDoubleClicked: root.added()
    }

    Item {
        id: contentLayer
        anchors.fill: parent
    }

    // Touch feedback.
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0.97, 0.97, 0.98, 0.2)
        visible: tap.pressed
    }

    // Fill type: the dark layer with the quantity, and its cross. Both quantity layers are made
    // only while the product is in the cart.
    Loader {
        anchors.fill: parent
        active: root.fill && root.qty >= 1
        sourceComponent: Rectangle {
            objectName: "productFillOverlay"
            anchors.fill: parent
            radius: root.radius
            color: Qt.rgba(0, 0, 0, 0.45)

            MyText {
                objectName: "productFillQty"
                anchors.centerIn: parent
                text: ProductRules.count(root.qty)
                fontSize: root.overlayFont
                lineHeightPx: root.overlayLine
                fontWeight: Font.Bold
                color: "white"
                maxLines: 1
                wrapMode: Text.NoWrap
            }
            MyIconButton {
                objectName: "productFillCross"
                anchors.top: parent.top
                anchors.right: parent.right
                icon.source: Icons.close
                icon.width: root.crossSize
                icon.color: "white"
                iconPadding: root.crossMargin
                onTapped: root.removedAll()
            }
        }
    }

    // Simple type: minus from 2 on, and the cross.
    Loader {
        active: !root.fill && root.qty >= 1
        sourceComponent: Item {
            objectName: "productSimpleButtons"
            x: root.buttonsInset
            y: root.buttonsTop
            width: root.width - 2 * root.buttonsInset
            height: trash.height

            ProductRemoveButton {
                anchors.left: parent.left
                visible: root.qty >= 2
                iconSize: root.buttonIconSize
                inner: root.buttonInner
                onTapped: root.removed()
            }
            ProductTrashButton {
                id: trash
                anchors.right: parent.right
                iconSize: root.buttonIconSize
                inner: root.buttonInner
                onTapped: root.removedAll()
            }
        }
    }
}
