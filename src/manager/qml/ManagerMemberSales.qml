import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// The sales history: filter chips (date, status, type), the orders of the page in force, the
// pager. Pulling, the refresh button, the chips, the pager and coming back from an order's detail
// reload through the model.
Page {
    id: root
    objectName: "managerMemberSales"

    readonly property alias model: sales

    ManagerMemberSalesModel {
        id: sales
        onScrollToTop: durationMs => {
            scrollUp.duration = durationMs
            scrollUp.from = list.contentY
            scrollUp.to = list.originY - list.topMargin
            scrollUp.restart()
        }
    }

    // The first load once the first frame is drawn.
    Component.onCompleted: Qt.callLater(sales.refresh)
    // Back from an order's detail: the orders as they now stand.
    StackView.onActivated: sales.becameCurrent()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "managerSalesAppBar"
        title: sales.title
        actions: [
            MyIconButton {
                objectName: "managerSalesRefresh"
                icon.source: Icons.refresh
                icon.width: 20
                icon.height: 20
                onTapped: sales.refresh()
            }
        ]
    }

    NumberAnimation {
        id: scrollUp
        target: list
        property: "contentY"
        easing.type: Easing.OutCubic
    }

    ListView {
        id: list
        objectName: "managerSalesList"
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        model: sales.tiles

        header: Item {
            width: list.width
            height: 56
            Flickable {
                objectName: "managerSalesChips"
                x: 16
                y: 8
                width: parent.width - 32
                height: 40
                contentWidth: chips.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: chips
                    spacing: 8
                    DropDownFilterButton {
                        objectName: "managerSalesDateChip"
                        icon.source: Icons.calendar
                        title: sales.dateLabel
                        onTapped: sales.chooseFilter(0)
                    }
                    DropDownFilterButton {
                        objectName: "managerSalesStatusChip"
                        title: sales.statusLabel
                        onTapped: sales.chooseFilter(1)
                    }
                    DropDownFilterButton {
                        objectName: "managerSalesTypeChip"
                        icon.source: Icons.asset("fork-spoon-new")
                        title: sales.typeLabel
                        onTapped: sales.chooseFilter(2)
                    }
                }
            }
        }

        delegate: Item {
            id: tileRow
            required property var record
            required property int index
            objectName: "managerSale-" + index
            width: Math.min(list.width, 640)
            x: (list.width - width) / 2
            height: tile.implicitHeight

            DefaultTile {
                id: tile
                x: 16
                width: tileRow.width - 32
                tileWidth: tileRow.width - 32
                marginBottom: 6
                leadingType: sales.employee ? "none" : "networkImageTyped"
                image: tileRow.record.logoUrl
                clipLeadingToRadius: true
                leadingSize: 56
                leadingRadius: 28
                badgeImage: ""
                leadingIcon: tileRow.record.statusIcon
                leadingIconColor: tileRow.record.subtitleColor
                badgeColor: Theme.onBackground
                title: tileRow.record.title
                subTitle: tileRow.record.subtitle
                subTitleColor: tileRow.record.subtitleColor
                note: tileRow.record.note
                titlePaddingTop: 12
                titlePaddingBottom: 12
                trailingWidth: sales.employee ? 56 : 120
                trailing: Component {
                    TileTrailingText {
                        objectName: "managerSaleTrailing"
                        text: tileRow.record.trailing
                    }
                }
                onTapped: sales.openSale(tileRow.record.id)
            }
        }

        footer: Column {
            width: list.width
            topPadding: 8
            Pagination {
                anchors.horizontalCenter: parent.horizontalCenter
                paging: sales.paging
                currentPage: sales.paging.currentPage
                pageSizes: ["5", "10", "20", "50", "100"]
                onPage: p => sales.choosePage(p)
                onPageSize: size => sales.choosePageSize(size)
            }
            Item {
                width: 1
                height: 8
            }
        }
    }

    PullToRefresh {
        objectName: "managerSalesPull"
        flickable: list
        refreshing: sales.refreshing
        onRefresh: sales.refresh()
    }
}
