import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Core
import Vurn.Ordering

// One line of the cart sheet: the delete button, the picture, the name and note; the line total
// and the take-away switch; the quantity between its buttons; and, for a product taken away in
// a container, the container line. The row keeps no state: every control changes the
// shared cart through the sheet's model, and the row shows the new values when they come back.
Item {
    id: root
    objectName: "cartTile"

    // The row (a CartRow record), the sheet's model, the menu's colour and the row's scale.
    property var row
    property CartSheetModel sheet
    property color colour: "#00394D"
    property real s: 1
    property bool kiosk: false

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        Item {
            id: parts
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(productPart.implicitHeight, pricePart.implicitHeight, buttons.implicitHeight) + 16
            readonly property real unit: width / 19

            // The product: delete, picture, name and note.
            RowLayout {
                id: productPart
                x: 0
                width: parts.unit * 9
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                MyIconButton {
                    objectName: "cartTileDelete"
                    icon.source: Icons.trash
                    icon.width: 20
                    iconPadding: 8
                    onTapped: root.sheet.askRemove(root.row.productId)
                }
                Item {
                    objectName: "cartTilePicture"
                    Layout.preferredWidth: 60 * root.s
                    Layout.preferredHeight: 60 * root.s
                    Rectangle {
                        anchors.fill: parent
                        visible: root.row.noImage
                        color: "#BDBDBD"
                        radius: 4
                    }
                    ProductPicture {
                        anchors.fill: parent
                        visible: !root.row.noImage
                        source: root.row.imageUrl
                        fillMode: Image.PreserveAspectFit
                        radius: 4
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    MyText {
                        objectName: "cartTileName"
                        Layout.fillWidth: true
                        text: root.row.name
                        fontSize: 16 * root.s
                        fontWeight: 700
                        lineHeightPx: 20 * root.s
                        maxLines: 2
                    }
                    MyText {
                        objectName: "cartTileNote"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: root.row.note
                        fontSize: 12 * root.s
                        lineHeightPx: 16 * root.s
                        maxLines: 4
                    }
                }
            }

            // The line total and the take-away switch, aligned to the right.
            Column {
                id: pricePart
                x: parts.unit * 9
                width: parts.unit * 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Row {
                    anchors.right: parent.right
                    MyText {
                        objectName: "cartTileTotal"
                        text: root.row.lineTotal
                        color: root.colour
                        fontSize: 16 * root.s
                        fontWeight: 700
                        lineHeightPx: 16 * root.s
                        maxLines: 1
                        wrapMode: Text.NoWrap
                    }
                    MyText {
                        text: "₮"
                        color: root.colour
                        fontSize: 11 * root.s
                        fontWeight: 700
                        lineHeightPx: 16 * root.s
                        maxLines: 1
                        wrapMode: Text.NoWrap
                    }
                }
                Button {
                    objectName: "cartTileTakeAway"
                    anchors.right: parent.right
                    visible: root.row.showTakeAway
                    readonly property color tint: root.row.toTake ? "#F4841A" : (Theme.dark ? Theme.outline : "#00394D")
                    title: Lang.get("pickup", Lang.language)
                    backgroundColor: "transparent"
                    borderStyle: "solid"
                    borderWidth: 1
                    borderColor: tint
                    borderRadius: 6
                    fontColor: tint
                    fontSize: 12
                    lineHeight: 16
                    titlePadding: 4
                    titleRightPadding: 8
                    leadingIcon: root.row.toTake ? Icons.checkboxOn : Icons.checkboxOff
                    leadingIconColor: tint
                    leadingIconSize: 18
                    leadingPadding: 4
                    onTapped: root.sheet.toggleTakeAway(root.row.productId)
                }
            }

            // The quantity between its buttons: a row in kiosk mode, a column elsewhere.
            GridLayout {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                flow: root.kiosk ? GridLayout.LeftToRight : GridLayout.TopToBottom
                columns: root.kiosk ? 3 : 1
                rowSpacing: 0
                columnSpacing: 0
                MyIconButton {
                    objectName: root.kiosk ? "cartTileMinus" : "cartTilePlus"
                    icon.source: root.kiosk ? Icons.remove : Icons.add
                    icon.width: root.kiosk ? 30 * root.s : 24
                    iconPadding: 6
                    onTapped: root.kiosk ? root.sheet.remove(root.row.productId) : root.sheet.add(root.row.productId)
                }
                MyText {
                    objectName: "cartTileQty"
                    Layout.alignment: Qt.AlignCenter
                    // Two digits' room, so that the buttons stay put while the quantity changes.
                    Layout.minimumWidth: 28 * root.s
                    horizontalAlignment: Text.AlignHCenter
                    text: root.row.qtyText
                    fontSize: 20 * root.s
                    fontWeight: 700
                    lineHeightPx: 24 * root.s
                    maxLines: 1
                    wrapMode: Text.NoWrap
                }
                MyIconButton {
                    objectName: root.kiosk ? "cartTilePlus" : "cartTileMinus"
                    icon.source: root.kiosk ? Icons.add : Icons.remove
                    icon.width: root.kiosk ? 30 * root.s : 24
                    iconPadding: 6
                    onTapped: root.kiosk ? root.sheet.add(root.row.productId) : root.sheet.remove(root.row.productId)
                }
            }
        }

        // The container line of a product taken away in a container.
        Rectangle {
            objectName: "cartTileContainer"
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            visible: root.row.showContainer
            color: Qt.rgba(0, 0, 0, 0.04)
            radius: 4
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                MyText {
                    text: "Сав: "
                    fontSize: 12
                    lineHeightPx: 16
                    maxLines: 1
                }
                MyText {
                    objectName: "cartTileContainerCount"
                    text: root.row.containerCount + "×"
                    color: "#F4841A"
                    fontSize: 12
                    fontWeight: 700
                    lineHeightPx: 16
                    maxLines: 1
                }
                MyText {
                    text: root.row.containerPrice + "₮"
                    fontSize: 12
                    lineHeightPx: 16
                    maxLines: 1
                }
            }
        }
    }
}
