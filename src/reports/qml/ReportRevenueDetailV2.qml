import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The revenue of one period by payment type: the total, the pie with its legend (payment types
// with a positive sum), and every row of the reply. It loads when first shown; pulling the page
// down loads again, and a failed load keeps the rows and says so.
Page {
    id: root
    objectName: "revenueDetail"

    // title: the period as its revenue row reads (the page's own title).
    property string subTitle
    property string masterId
    property string branchId
    property int year: 0
    property int month: 0
    property int day: 0
    readonly property alias model: detail

    signal closed(string result)
    StackView.onRemoved: root.closed("")

    RevenueDetailModel {
        id: detail
        masterId: root.masterId
        branchId: root.branchId
        year: root.year
        month: root.month
        day: root.day
        onSnackRequested: text => snack.show(text, 3000)
    }

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "revenueDetailAppBar"
        title: root.title
        subTitle: root.subTitle
    }

    Flickable {
        id: flick
        objectName: "revenueDetailFlick"
        anchors.fill: parent
        contentHeight: Math.max(height + 1, content.height)
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: content
            width: flick.width
            topPadding: 8
            spacing: 12

            ReportErrorBanner {
                objectName: "revenueDetailError"
                visible: detail.error !== "" && detail.loaded
                title: Lang.get("failed_to_load_details", Lang.language)
                reason: detail.error
            }

            ReportTotalCard {
                objectName: "revenueDetailTotal"
                visible: detail.chartShown
                height: visible ? 64 : 0
                value: detail.totalText
            }

            ReportPie {
                objectName: "revenueDetailPie"
                visible: detail.chartShown
                x: 16
                width: parent.width - 32
                height: visible ? 230 : 0
                pieShare: 2 / 3
                gap: 16
                titleSize: 12
                touchedTitleSize: 16
                sections: detail.sections
                legendRows: detail.legend
                onTouched: index => detail.touchedIndex = index
            }

            MyText {
                objectName: "revenueDetailEmpty"
                visible: detail.loaded && detail.rows.length === 0
                width: parent.width
                topPadding: 32
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("no_detail_data_found", Lang.language)
                color: Theme.outlineVariant
            }

            Column {
                objectName: "revenueDetailRows"
                x: 16
                width: parent.width - 32
                Repeater {
                    model: detail.rows
                    delegate: DefaultTile {
                        required property var modelData
                        required property int index
                        objectName: "revenueDetailRow_" + index
                        width: parent.width
                        tileWidth: parent.width
                        horizontalInset: 0
                        title: modelData.title
                        trailingWidth: 150
                        trailing: Component { TileTrailingText { text: modelData.value } }
                    }
                }
            }

            Item { width: 1; height: 88 }
        }
    }

    PullToRefresh {
        objectName: "revenueDetailPull"
        flickable: flick
        refreshing: detail.refreshing
        onRefresh: detail.refresh()
    }

    SnackBar {
        id: snack
        objectName: "revenueDetailSnack"
    }

    Component.onCompleted: detail.refresh()
}
