import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// One tile of an order's item grid: the "add" tile, or a line with its picture under a veil, its
// quantity and name in the centre, its unit price in thousands at the top left and its status
// along the bottom. SaleLineTile (C++) decides every text and colour; a tap is reported.
Item {
    id: root

    // SaleLineTile::toMap: add, plusCentre, returnable, qtyText, name, priceBadge, statusText,
    // statusColor, imageUrl.
    property var tile: ({})
    readonly property bool isAdd: !!tile.add
    readonly property bool hasImage: !isAdd && (tile.imageUrl || "") !== ""

    signal tapped()

    Rectangle {
        id: shadow
        anchors.fill: card
        anchors.topMargin: 2
        radius: card.radius
        color: Qt.rgba(0, 0, 0, 0.06)
    }

    Rectangle {
        id: card
        objectName: "saleItemCard"
        anchors.fill: parent
        radius: 12
        color: "white"
        clip: true

        ProductPicture {
            objectName: "saleItemPicture"
            anchors.fill: parent
            visible: root.hasImage
            source: root.hasImage ? root.tile.imageUrl : ""
            radius: card.radius
        }
        // Darkened from the bottom, and the centre under a veil, so the white texts read.
        Rectangle {
            anchors.fill: parent
            visible: root.hasImage
            radius: card.radius
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.45) }
            }
        }
        Rectangle {
            objectName: "saleItemVeil"
            visible: root.hasImage
            anchors.centerIn: parent
            width: parent.width
            height: centre.implicitHeight + 16
            color: Qt.rgba(0, 0, 0, 0.45)
        }

        Column {
            id: centre
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 2

            SvgIcon {
                objectName: "saleItemPlus"
                visible: !!root.tile.plusCentre
                anchors.horizontalCenter: parent.horizontalCenter
                size: Math.min(32, card.width / 3)
                source: Icons.add
                color: "#00394D"
            }
            MyText {
                objectName: "saleItemAddText"
                visible: !!root.tile.plusCentre
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("add", Lang.language).toUpperCase()
                color: "#00394D"
                fontWeight: 700
                fontSize: 12
                lineHeightPx: 16
                maxLines: 1
            }
            MyText {
                objectName: "saleItemQty"
                visible: !root.tile.plusCentre
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.tile.qtyText || ""
                color: root.tile.returnable ? "white" : Qt.rgba(1, 1, 1, 0.64)
                fontWeight: 900
                fontSize: Math.max(16, Math.min(32, card.width / 4))
                lineHeightPx: fontSize * 1.2
                maxLines: 1
                style: Text.Outline
                styleColor: root.hasImage ? "transparent" : Qt.rgba(0, 0.22, 0.3, 0.5)
            }
            MyText {
                objectName: "saleItemName"
                visible: !root.tile.plusCentre
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.tile.name || ""
                color: root.hasImage ? "white" : "#00394D"
                fontWeight: 600
                fontSize: 10
                lineHeightPx: 13
                maxLines: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            objectName: "saleItemPrice"
            visible: !root.isAdd
            x: 6
            y: 6
            width: priceText.implicitWidth + 12
            height: 20
            radius: 10
            color: Qt.rgba(0, 0.22, 0.3, 0.8)
            MyText {
                id: priceText
                anchors.centerIn: parent
                text: root.tile.priceBadge || ""
                color: "white"
                fontSize: 10
                fontWeight: 600
                lineHeightPx: 14
                maxLines: 1
            }
        }

        Rectangle {
            objectName: "saleItemStatus"
            visible: !root.isAdd
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            // A status longer than the tile is wide ("Төлбөр хийгдэж буй") takes a second line.
            height: Math.max(22, statusLabel.height + 4)
            color: root.tile.statusColor || "#00394D"
            MyText {
                id: statusLabel
                objectName: "saleItemStatusText"
                anchors.centerIn: parent
                width: parent.width - 8
                horizontalAlignment: Text.AlignHCenter
                text: root.tile.statusText || ""
                color: "white"
                fontSize: 10
                fontWeight: 600
                lineHeightPx: 12
                maxLines: 2
                elide: Text.ElideRight
            }
        }
    }

    TapHandler {
        onTapped: root.tapped()
    }
}
