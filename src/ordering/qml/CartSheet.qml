import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Core
import Vurn.Ordering

// The cart sheet: the header, one row per product of the cart (on a pickup order outside kiosk
// mode, the pickup slots above the first), and the footer with the total and the pay button.
// The sheet rises as far as its rows need, up to what the window allows; beyond that they scroll
// between the header and the footer.
// Its model holds every decision; the sheet closes when the model asks (the cart emptied, or a
// table-service order was sent).
BottomSheet {
    id: root
    objectName: "cartSheet"
    fullWidth: true

    // The loaded branch (a Branch record) and the number of cart lines when it opened.
    property var branch
    property int itemCount: 0

    readonly property bool kiosk: SheetMetrics.isKioskMode()
    readonly property real side: cartModel.sideInset(windowWidth)
    readonly property real headerHeight: cartModel.headerHeight(windowWidth)
    readonly property real footerScale: cartModel.footerScale(windowWidth, windowHeight)

    // Grown to show every row whole above the footer, as far as the window allows.
    height: cartModel.fittedHeight(windowWidth, windowHeight, root.headerHeight + list.contentHeight + footer.height)

    CartSheetModel {
        id: cartModel
        objectName: "cartSheetModel"
        branch: root.branch
        itemCount: root.itemCount
        onCloseRequested: answer => root.finish(answer)
    }

    onOpened: if (cartModel.empty) root.finish("")

    contentItem: Item {
        clip: true

        ModalAppBar {
            objectName: "cartSheetHeader"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: root.headerHeight
            title: Lang.get("confirm_order", Lang.language)
        }

        ListView {
            id: list
            objectName: "cartSheetRows"
            // Between the header and the footer: no row passes under the total.
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: footer.top
            anchors.topMargin: root.headerHeight
            anchors.leftMargin: root.side
            anchors.rightMargin: root.side
            clip: true
            model: cartModel.rows
            boundsBehavior: Flickable.StopAtBounds

            header: Loader {
                width: list.width
                active: cartModel.showsPickupRow
                height: active ? 50 : 0
                sourceComponent: pickupRow
            }

            delegate: CartTile {
                required property var record
                width: ListView.view.width
                row: record
                sheet: cartModel
                colour: cartModel.colour
                s: cartModel.rowScale(root.windowWidth, root.windowHeight)
                kiosk: root.kiosk
            }
        }

        // The footer: the total and the pay button.
        Rectangle {
            id: footer
            objectName: "cartSheetFooter"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: root.side
            anchors.rightMargin: root.side
            height: Math.max(64, footerRow.implicitHeight + 16)
            color: Theme.background

            RowLayout {
                id: footerRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    MyText {
                        Layout.fillWidth: true
                        text: Lang.get("total_amount", Lang.language)
                        fontSize: 12 * root.footerScale
                        fontWeight: 500
                        lineHeightPx: 16 * root.footerScale
                        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.64) : Qt.rgba(0, 0.22, 0.3, 0.64)
                        maxLines: 1
                    }
                    MyText {
                        objectName: "cartSheetTotal"
                        Layout.fillWidth: true
                        text: cartModel.total
                        fontSize: 20 * root.footerScale
                        fontWeight: 700
                        lineHeightPx: 28 * root.footerScale
                        maxLines: 1
                    }
                }
                PayButton {
                    objectName: "cartSheetPay"
                    color: cartModel.colour
                    title: cartModel.payTitle
                    fontSize: 16 * root.footerScale
                    lineHeight: 24 * root.footerScale
                    onTapped: cartModel.pay()
                }
            }
        }
    }

    // The pickup slots: the label and a row of slot buttons that scrolls sideways.
    Component {
        id: pickupRow
        RowLayout {
            objectName: "cartSheetPickupRow"
            spacing: 0
            MyText {
                Layout.leftMargin: 16
                text: (Lang.get("pickupTime", Lang.language) + ":   ").toUpperCase()
                fontSize: 12
                fontWeight: 700
                lineHeightPx: 16
                maxLines: 1
            }
            ListView {
                objectName: "cartSheetSlots"
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                model: cartModel.pickupSlots
                delegate: Button {
                    objectName: "cartSheetSlot"
                    required property int index
                    required property var record
                    readonly property bool selected: record.selected
                    y: (ListView.view.height - height) / 2
                    title: record.text
                    fontSize: 12
                    lineHeight: 16
                    titlePadding: 8
                    fontWeight: selected ? 700 : 500
                    backgroundColor: selected ? cartModel.colour : "transparent"
                    fontColor: selected ? "white" : Theme.outline
                    borderStyle: selected ? "none" : "solid"
                    borderWidth: 1
                    borderColor: cartModel.colour
                    onTapped: cartModel.chooseSlot(index)
                }
            }
        }
    }
}
