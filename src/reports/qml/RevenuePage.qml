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

    Flickable {
        id: flick
        objectName: "revenueFlick"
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
                visible: !(root.tab.loading && !root.tab.loaded) && root.tab.rows.length === 0
                width: parent.width
                topPadding: 32
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("no_revenue_data", Lang.language)
                color: Theme.outlineVariant
            }

            Column {
                objectName: "revenueRows"
                x: 16
                width: parent.width - 32
                spacing: 0
                Repeater {
                    model: root.tab.rows
                    delegate: DefaultTile {
                        required property var modelData
                        required property int index
                        objectName: "revenueRow_" + index
                        width: parent.width
                        tileWidth: parent.width
                        horizontalInset: 0
                        title: modelData.title
                        subTitle: modelData.subTitle
                        note: modelData.note
                        trailingWidth: 130
                        trailing: Component { TileTrailingText { text: modelData.value } }
                        showTrailingIcon: true
                        onTapped: root.tab.openRow(index)
                    }
                }
            }

            // Clear of the floating tab bar, when there is one.
            Item { objectName: "revenuePageFoot"; width: 1; height: 24 + root.bottomReserve }
        }
    }

    PullToRefresh {
        objectName: "revenuePull"
        flickable: flick
        refreshing: root.tab.refreshing
        onRefresh: root.model.refresh(1)
    }
}
