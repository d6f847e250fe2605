import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The dashboard tab: the period's sales total, the trend button with the chart toggle, the pie
// with its legend, and the trend's product list. Pulling the page down reloads it. Before the
// first load it says there is no data, or why the load failed.
Item {
    id: root
    objectName: "dashboardPage"

    required property ReportWidgetModel model
    // The room kept at the bottom of the scrolling content (the report screen's bottomReserve).
    property real bottomReserve: 0

    Flickable {
        id: flick
        objectName: "dashboardFlick"
        anchors.fill: parent
        contentHeight: Math.max(height, content.height)
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: content
            width: flick.width
            spacing: 0

            // A failed load is told, over a report loaded before or in place of none.
            Rectangle {
                objectName: "dashboardError"
                visible: root.model.error !== "" && root.model.dashboardLoaded
                x: 16
                width: parent.width - 32
                height: visible ? errorText.implicitHeight + 16 : 0
                radius: 8
                color: Theme.errorRed
                MyText {
                    id: errorText
                    anchors.centerIn: parent
                    width: parent.width - 24
                    text: root.model.error
                    color: "white"
                    fontSize: 13
                    lineHeightPx: 18
                }
            }

            Item {
                objectName: "dashboardEmpty"
                visible: !root.model.dashboardLoaded
                width: parent.width
                height: visible ? flick.height : 0
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 8
                    MyText {
                        objectName: "dashboardEmptyText"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.model.error !== "" ? Lang.get("report_load_failed", Lang.language)
                                                      : Lang.get("report_no_data", Lang.language)
                        fontWeight: root.model.error !== "" ? 700 : 400
                    }
                    MyText {
                        objectName: "dashboardFailure"
                        visible: root.model.error !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.model.error + "\n" + Lang.get("pull_to_retry", Lang.language)
                        fontSize: 13
                        lineHeightPx: 18
                        color: Theme.outlineVariant
                    }
                }
            }

            Column {
                visible: root.model.dashboardLoaded
                width: parent.width
                topPadding: 8
                spacing: 12

                Rectangle {
                    objectName: "totalCard"
                    x: 16
                    width: parent.width - 32
                    height: 64
                    radius: 8
                    color: Theme.onBackground
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        MyText {
                            Layout.fillWidth: true
                            text: Lang.get("sales_revenue", Lang.language)
                            fontWeight: 500
                            maxLines: 1
                        }
                        MyText {
                            objectName: "totalText"
                            text: root.model.totalText
                            fontSize: 20
                            fontWeight: 700
                            lineHeightPx: 28
                            color: Theme.orange
                        }
                    }
                }

                RowLayout {
                    x: 16
                    width: parent.width - 32
                    spacing: 8
                    ReportRangeButton {
                        objectName: "trendButton"
                        Layout.fillWidth: true
                        label: Lang.get(root.model.trendKey, Lang.language)
                        selected: false
                        onTapped: root.model.chooseTrend()
                    }
                    MyIconButton {
                        objectName: "chartToggle"
                        icon.source: Icons.chart
                        icon.color: root.model.showChart ? Theme.orange : Theme.outline
                        iconPadding: 8
                        onTapped: root.model.toggleChart()
                    }
                }

                Loader {
                    objectName: "pieBlock"
                    active: root.model.showChart
                    visible: active
                    x: 16
                    width: parent.width - 32
                    height: active ? (root.model.pieDrawable ? 150 : 100) + 28 : 0
                    sourceComponent: root.model.pieDrawable ? pieComponent : noPie
                }

                ReportProductList {
                    width: parent.width
                    title: Lang.get(root.model.trendKey, Lang.language)
                    rows: root.model.listRows
                }

                // Clear of the floating tab bar, when there is one.
                Item { objectName: "dashboardPageFoot"; width: 1; height: 24 + root.bottomReserve }
            }
        }
    }

    PullToRefresh {
        objectName: "dashboardPull"
        flickable: flick
        refreshing: root.model.dashboardRefreshing
        onRefresh: root.model.refresh(0)
    }

    Component {
        id: noPie
        Item {
            MyText {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 14
                text: Lang.get("report_no_data", Lang.language)
                color: Theme.outlineVariant
            }
        }
    }

    Component {
        id: pieComponent
        DashboardPie { model: root.model }
    }
}
