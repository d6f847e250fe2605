import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// The table-service board of a branch: the filter chips, the grid of its table-service orders,
// the pager and the main button (a new order, a move to another table, or a join). A tap opens an
// order's detail or picks it; a long press adds an order to those picked.
Page {
    id: root
    objectName: "managerVipSales"

    // The branch whose tables are shown.
    property string branchId: ""
    // The answer the screen closes with ("" for none).
    property string result: ""
    readonly property alias model: board

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    ManagerVipSalesModel {
        id: board
        branchId: root.branchId
        onScrollToTop: durationMs => {
            scrollUp.duration = durationMs
            scrollUp.from = list.contentY
            scrollUp.to = list.originY
            scrollUp.restart()
        }
        onMenuRequested: id => root.openMenu(id)
    }

    // The first load once the first frame is drawn.
    Component.onCompleted: Qt.callLater(board.refresh)
    // Back from an order's detail: the board reloads.
    StackView.onActivated: board.becameCurrent()

    // The nearest screen stack above this page.
    function stackView() {
        for (let p = root.parent; p; p = p.parent) {
            if (p.depth !== undefined && typeof p.push === "function")
                return p
        }
        return null
    }

    function openMenu(branchId) {
        const stack = root.stackView()
        if (!stack)
            return
        const page = stack.push(ManagerScreens.page(ManagerScreens.menuWidget),
                                {branchId: branchId, showBackButton: true, isKiosk: false})
        if (page)
            page.closed.connect(answer => board.menuClosed(answer))
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "vipSalesAppBar"
        title: board.title
        actions: [
            MyIconButton {
                objectName: "vipSalesRefresh"
                icon.source: Icons.refresh
                icon.width: 20
                icon.height: 20
                onTapped: board.refresh()
            }
        ]
    }

    NumberAnimation {
        id: scrollUp
        target: list
        property: "contentY"
        easing.type: Easing.OutCubic
    }

    readonly property var gridShape: board.grid(root.width)

    GridView {
        id: list
        objectName: "vipSalesList"
        anchors.fill: parent
        anchors.bottomMargin: 72
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        // A cell is a tile with the grid's spacing: half of it on each side, so the tiles stand
        // 16 apart with 8 around them.
        cellWidth: root.gridShape.tileWidth + 16
        cellHeight: Math.max(root.gridShape.tileHeight, 64) + 16
        model: board.tiles

        // The filter chips, 16 in from the sides.
        header: Item {
            width: list.width
            height: 40
            Flickable {
                objectName: "vipSalesChips"
                x: 16
                width: parent.width - 32
                height: 40
                contentWidth: chips.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: chips
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    DropDownFilterButton {
                        objectName: "vipSalesDateChip"
                        icon.source: Icons.calendar
                        title: board.dateLabel
                        onTapped: board.chooseFilter(0)
                    }
                    DropDownFilterButton {
                        objectName: "vipSalesStatusChip"
                        title: board.statusLabel
                        onTapped: board.chooseFilter(1)
                    }
                }
            }
        }

        delegate: Item {
            id: cell
            required property int index
            required property string saleId
            required property string title
            required property string subtitle
            required property string trailing
            required property color borderColor
            required property int position
            width: list.cellWidth
            height: list.cellHeight

            Item {
                id: tile
                objectName: "vipSale-" + cell.index
                x: 8
                y: 8
                width: root.gridShape.tileWidth
                height: Math.max(root.gridShape.tileHeight, 64)

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Theme.onBackground
                    border.width: 1
                    border.color: cell.borderColor
                }
                Column {
                    objectName: "vipSaleTexts"
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    // The texts end before the day number, and before the badge of a picked
                    // order, so neither is drawn over the amount.
                    width: Math.max(0, (badge.visible ? badge.x : dayNo.x) - 8 - x)
                    // One line each: a long one ends in an ellipsis inside the tile.
                    MyText {
                        objectName: "vipSaleTitle"
                        width: parent.width
                        text: cell.title
                        color: "#F4841A"
                        fontWeight: 500
                        maxLines: 1
                        elide: Text.ElideRight
                    }
                    MyText {
                        objectName: "vipSaleSubtitle"
                        width: parent.width
                        text: cell.subtitle
                        fontSize: 12
                        lineHeightPx: 16
                        color: Theme.outline
                        maxLines: 1
                        elide: Text.ElideRight
                    }
                }
                // The day number keeps to the tile's right end, clear of a picked order's badge
                // (which stands 70 in from the right).
                MyText {
                    id: dayNo
                    objectName: "vipSaleDayNo"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 70 - 16 - 8)
                    horizontalAlignment: Text.AlignRight
                    text: cell.trailing
                    fontWeight: 500
                    color: Theme.outline
                    maxLines: 1
                    elide: Text.ElideRight
                }
                // The place of a picked order in the selection.
                Rectangle {
                    id: badge
                    objectName: "vipSaleBadge"
                    visible: cell.position > 0
                    width: 40
                    height: 40
                    y: Math.max(0, Math.min(13, (parent.height - height) / 2))
                    x: parent.width - 70 - width
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.2)
                    border.width: 1
                    border.color: Qt.rgba(0xEF / 255, 0x97 / 255, 0x2C / 255, 0.5)
                    MyText {
                        anchors.centerIn: parent
                        text: cell.position
                        color: "#F4841A"
                        fontWeight: 700
                        fontSize: 18
                    }
                }
                TapHandler {
                    objectName: "vipSaleTap"
                    // A long press picks; the release that ends it is not also a tap.
                    property bool held: false
                    onPressedChanged: if (pressed) held = false
                    onTapped: if (!held) board.tap(cell.saleId)
                    onLongPressed: {
                        held = true
                        board.longPress(cell.saleId)
                    }
                }
            }
        }

        footer: Column {
            width: list.width
            Pagination {
                anchors.horizontalCenter: parent.horizontalCenter
                paging: board.paging
                currentPage: board.paging.currentPage
                pageSizes: ["5", "10", "20", "50", "100"]
                onPage: p => board.choosePage(p)
                onPageSize: size => board.choosePageSize(size)
            }
            Item {
                objectName: "vipSalesSpacer"
                width: 1
                height: (root.height, board.tiles.count, board.spacerHeight())
            }
        }
    }

    PullToRefresh {
        objectName: "vipSalesPull"
        flickable: list
        refreshing: board.busy
        onRefresh: board.refresh()
    }

    NextButton {
        objectName: "vipSalesButton"
        readonly property real side: root.width > 600 ? (root.width - 600) / 2 : 16
        x: side
        width: root.width - 2 * side
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        title: board.buttonTitle
        backgroundColor: "#F4841A"
        borderColor: "#F4841A"
        fontColor: "white"
        onTapped: board.mainButton()
    }
}
