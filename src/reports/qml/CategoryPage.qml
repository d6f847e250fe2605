import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The category tab: the period's total, the chart toggle, the pie of the product groups with
// the legend of the five largest, and every group by amount. A tap on a row marks its section.
// Pulling the page down reloads it; a failed load keeps the rows and says so.
Item {
    id: root
    objectName: "categoryPage"

    required property ReportWidgetModel model
    // The room kept at the bottom of the scrolling content (the report screen's bottomReserve).
    property real bottomReserve: 0
    readonly property CategoryTabModel tab: model.category

    Flickable {
        id: flick
        objectName: "categoryFlick"
        anchors.fill: parent
        contentHeight: Math.max(height + 1, content.height)
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: content
            width: flick.width
            topPadding: 8
            spacing: 12
            // Before the first reply: nothing.
            visible: !(root.tab.loading && !root.tab.loaded)

            ReportErrorBanner {
                objectName: "categoryError"
                visible: root.tab.error !== ""
                title: Lang.get("failed_to_load_category_data", Lang.language)
                reason: root.tab.error
            }

            ReportTotalCard {
                objectName: "categoryTotal"
                value: root.tab.totalText
            }

            ReportGraphRow {
                objectName: "categoryGraph"
                chartShown: root.tab.showChart
                onToggled: root.tab.toggleChart()
            }

            ReportPie {
                objectName: "categoryPie"
                visible: root.tab.chartDrawable
                x: 16
                width: parent.width - 32
                height: visible ? 180 : 0
                sections: root.tab.sections
                legendRows: root.tab.legend
                onTouched: index => root.tab.touchedIndex = index
            }

            MyText {
                objectName: "categoryNoData"
                visible: root.tab.showChart && root.tab.rows.count === 0 && !root.tab.loading
                width: parent.width
                padding: 32
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("no_data", Lang.language)
                color: Theme.outlineVariant
            }

            MyText {
                objectName: "categoryNoPositive"
                visible: root.tab.noPositiveSales
                width: parent.width
                padding: 32
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("no_positive_sales_for_chart", Lang.language)
                color: Theme.outlineVariant
            }

            MyText {
                objectName: "categoryEmpty"
                visible: root.tab.rows.count === 0 && !root.tab.loading
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("no_category_data_to_list", Lang.language)
                color: Theme.outlineVariant
            }

            // Every row is laid out in the page's scrolling column: the list itself does not
            // scroll.
            ListView {
                objectName: "categoryRows"
                x: 16
                width: parent.width - 32
                height: contentHeight
                interactive: false
                model: root.tab.rows
                delegate: DefaultTile {
                    id: row
                    required property var record
                    required property int index
                    objectName: "categoryRow_" + row.index
                    width: ListView.view.width
                    tileWidth: ListView.view.width
                    horizontalInset: 0
                    title: row.record.title
                    subTitle: row.record.subTitle
                    backgroundColor: row.record.touched ? Qt.tint(Theme.onBackground, Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.3))
                                                    : Theme.onBackground
                    trailingWidth: 130
                    trailing: Component { TileTrailingText { text: row.record.value } }
                    onTapped: root.tab.tapRow(row.index)
                }
            }

            // Clear of the floating tab bar, when there is one.
            Item { objectName: "categoryPageFoot"; width: 1; height: 24 + root.bottomReserve }
        }
    }

    PullToRefresh {
        objectName: "categoryPull"
        flickable: flick
        refreshing: root.tab.loading
        onRefresh: root.model.refresh(2)
    }
}
