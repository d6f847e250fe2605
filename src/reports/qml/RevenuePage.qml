import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The revenue tab: the period's total, the chart toggle and chart, and one row per period,
// restaurant and branch (newest first) that opens the period's detail. Pulling the page down
// reloads it; a failed load keeps the rows and says so.
Item {
    id: root
    objectName: "revenuePage"

    required property ReportWidgetModel model
    // The room kept at the bottom of the scrolling content (the report screen's bottomReserve).
    property real bottomReserve: 0
    readonly property RevenueTabModel tab: model.revenue
    // The report screen's width, which the chart's zoom tap is taken against.
    property real screenWidth: width

    // The total, the chart and the notes scroll away above the rows, which are made as they
    // scroll in.
    HeaderListView {
        id: flick
        objectName: "revenueFlick"
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: root.tab.rows

        header: Column {
            width: flick.width
            topPadding: 8
            bottomPadding: 12
            spacing: 12

            ReportErrorBanner {
                objectName: "revenueError"
                visible: root.tab.error !== "" && root.tab.loaded
                title: Lang.get("failed_to_load_revenue_data", Lang.language)
                reason: root.tab.error
            }

            ReportTotalCard {
                objectName: "revenueTotal"
                value: root.tab.totalText
            }

            ReportGraphRow {
                objectName: "revenueGraph"
                chartShown: root.tab.showChart
                onToggled: root.tab.toggleChart()
            }

            Loader {
                objectName: "revenueChartBlock"
                active: root.tab.chartShown
                visible: active
                x: 16
                width: parent.width - 32
                height: active ? 200 : 0
                sourceComponent: RevenueLineChart {
                    tab: root.tab
                    screenWidth: root.screenWidth
                }
            }

            // Before the first reply: nothing.
            Item {
                objectName: "revenuePlaceholder"
                visible: root.tab.loading && !root.tab.loaded
                width: parent.width
                height: visible ? 120 : 0
            }

            MyText {
                objectName: "revenueEmpty"
                visible: !(root.tab.loading && !root.tab.loaded) && root.tab.rows.count === 0
                width: parent.width
                topPadding: 32
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("no_revenue_data", Lang.language)
                color: Theme.outlineVariant
            }
        }

        delegate: DefaultTile {
            id: revenueRow
            required title
            required subTitle
            required note
            required property string value
            required property int index
            objectName: "revenueRow_" + index
            x: 16
            width: flick.width - 32
            tileWidth: width
            horizontalInset: 0
            trailingWidth: 130
            trailing: Component { TileTrailingText { text: revenueRow.value } }
            showTrailingIcon: true
            onTapped: root.tab.openRow(revenueRow.index)
        }

        // Clear of the floating tab bar, when there is one.
        footer: Item { objectName: "revenuePageFoot"; width: 1; height: 24 + root.bottomReserve }
    }

    PullToRefresh {
        objectName: "revenuePull"
        flickable: flick
        refreshing: root.tab.refreshing
        onRefresh: root.model.refresh(1)
    }
}
