import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// The detail of one order, opened with the order's id alone: the order's data, its delivery
// point, payments, e-receipts and lines. SaleDetailModel loads the order and runs every action;
// this page lays out, forwards taps and pushes the pages the model asks for.
Page {
    id: root
    objectName: "managerMemberSaleDetail"

    // The order's id.
    required property string saleId
    readonly property alias model: detail

    SaleDetailModel {
        id: detail
        saleId: root.saleId
        onPushRequested: (page, properties, purpose) => root.push(page, properties, purpose)
    }

    function push(page, properties, purpose) {
        const stack = root.StackView.view
        if (!stack)
            return
        const pushed = stack.push(page, properties)
        if (pushed && pushed.closed)
            pushed.closed.connect(answer => detail.pageClosed(purpose, answer))
    }

    // The first load once the first frame is drawn, with the pull spinner.
    Component.onCompleted: Qt.callLater(detail.start)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "saleDetailAppBar"
        title: Lang.get("sale", Lang.language).toUpperCase()
        subTitle: detail.subtitle
        actions: [
            MyIconButton {
                objectName: "saleDetailPay"
                visible: detail.showPay
                icon.source: Icons.asset("wallet")
                icon.width: 22
                iconPadding: 12
                onTapped: detail.pay()
            },
            MyIconButton {
                objectName: "saleDetailPrint"
                visible: detail.showPrint
                icon.source: Icons.receipt
                icon.width: 22
                iconPadding: 12
                onTapped: detail.print()
            },
            Button {
                objectName: "saleDetailTakeAgain"
                visible: detail.showTakeAgain
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                backgroundColor: "transparent"
                shadowColor: "transparent"
                fontColor: Theme.error
                fontSize: 14
                fontWeight: 700
                titlePadding: 8
                title: Lang.get("take_again", Lang.language)
                onTapped: detail.takeAgain()
            }
        ]
    }

    // A row of a group: the title (a translation key or a text), a subtitle and a value.
    component InfoRow: DefaultTile {
        id: infoRow
        property string value
        property color valueColor: Theme.outline
        property int valueLines: 1
        marginBottom: 4
        titlePaddingTop: 12
        titlePaddingBottom: 12
        trailingWidth: Math.min(260, width * 0.5)
        trailing: Component {
            TileTrailingText {
                text: infoRow.value
                tileColor: infoRow.valueColor
                maxLines: infoRow.valueLines
                wrapMode: Text.Wrap
            }
        }
    }

    Flickable {
        id: flick
        objectName: "saleDetailFlick"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 16
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: content
            objectName: "saleDetailContent"
            x: Math.max(16, (flick.width - width) / 2)
            y: 16
            width: Math.min(flick.width - 32, 720)
            spacing: 16

            DefaultTileGrouped {
                objectName: "orderInfoGroup"
                width: content.width
                title: Lang.get("order_info", Lang.language)
                Repeater {
                    model: detail.orderRows
                    InfoRow {
                        required property var modelData
                        objectName: "orderRow_" + modelData.key
                        width: content.width
                        tileWidth: content.width
                        title: Lang.get(modelData.key, Lang.language)
                        value: modelData.value
                        valueColor: modelData.accent ? Theme.orange : Theme.darkTeal
                        valueLines: modelData.maxLines
                        onLongPressed: if (modelData.longPress) detail.changeTable()
                    }
                }
            }

            DefaultTileGrouped {
                objectName: "deliveryLocationGroup"
                visible: detail.showMap
                width: content.width
                title: Lang.get("delivery_location", Lang.language)
                Rectangle {
                    objectName: "deliveryMapFrame"
                    width: content.width
                    height: Math.max(120, root.height / 4)
                    radius: 12
                    color: Theme.onBackground
                    clip: true
                    Loader {
                        anchors.fill: parent
                        active: detail.showMap
                        sourceComponent: SaleDeliveryMap {
                            latitude: detail.latitude
                            longitude: detail.longitude
                            attribution: detail.mapAttribution
                        }
                    }
                    TapHandler {
                        onTapped: detail.openMap()
                    }
                }
            }

            DefaultTileGrouped {
                objectName: "paymentsGroup"
                width: content.width
                title: Lang.get("payments", Lang.language)
                Repeater {
                    model: detail.paymentRows
                    InfoRow {
                        required property var modelData
                        required property int index
                        objectName: "paymentRow_" + index
                        width: content.width
                        tileWidth: content.width
                        title: modelData.title
                        subTitle: modelData.subtitle
                        value: modelData.value
                        valueColor: modelData.refund ? Theme.error : Theme.darkTeal
                        onTapped: detail.tapPayment(index)
                    }
                }
            }

            DefaultTileGrouped {
                objectName: "ebarimtGroup"
                visible: detail.ebarimtRows.length > 0
                width: content.width
                title: Lang.get("ebarimt_info", Lang.language)
                Repeater {
                    model: detail.ebarimtRows
                    DefaultTile {
                        id: receiptRow
                        required property var modelData
                        required property int index
                        objectName: "ebarimtRow_" + index
                        width: content.width
                        tileWidth: content.width
                        marginBottom: 4
                        titlePaddingTop: 12
                        titlePaddingBottom: 12
                        title: modelData.title
                        titleColor: modelData.success ? Theme.outline : Theme.error
                        subTitle: modelData.subtitle
                        trailingWidth: 140
                        trailing: modelData.success ? receiptValue : receiptAgain
                        onTapped: if (modelData.success) detail.tapEbarimt(index)
                        property Component receiptValue: Component {
                            TileTrailingText { text: receiptRow.modelData.value }
                        }
                        property Component receiptAgain: Component {
                            Button {
                                objectName: "ebarimtRowTakeAgain"
                                backgroundColor: "transparent"
                                shadowColor: "transparent"
                                fontColor: Theme.error
                                fontSize: 14
                                fontWeight: 700
                                titlePadding: 6
                                title: Lang.get("take_again", Lang.language)
                                onTapped: detail.takeAgain()
                            }
                        }
                    }
                }
            }

            DefaultTileGrouped {
                id: itemsGroup
                objectName: "itemsGroup"
                width: content.width
                title: Lang.get("product_you_ordered", Lang.language)
                // The tiles a row follow the width the grid has (the window less the page's side margins
                // of 16, as wide as the rows at most).
                readonly property var gridShape: detail.grid(content.width + 32, content.width)
                Flow {
                    objectName: "saleItemGrid"
                    width: content.width
                    spacing: 8
                    Repeater {
                        model: detail.tiles
                        MemberSaleDetailItem {
                            required property var modelData
                            required property int index
                            objectName: "saleItem_" + index
                            width: itemsGroup.gridShape.width
                            height: itemsGroup.gridShape.height
                            tile: modelData
                            onTapped: detail.tapTile(index)
                        }
                    }
                }
                Item {
                    width: 1
                    height: 16
                }
            }
        }
    }

    PullToRefresh {
        objectName: "saleDetailPull"
        flickable: flick
        refreshing: detail.refreshing
        onRefresh: detail.refresh()
    }
}
