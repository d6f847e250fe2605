import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// One day of the branch's sales: the day strip, one row per record of the chosen day in one
// rounded group, and the totals under it. The summary model (revenue or products) does the rest.
Page {
    id: root

    required property var summary
    // The rows show their subtitle (products: the category).
    property bool showSubtitles: false

    // The first load once the first frame is drawn.
    Component.onCompleted: Qt.callLater(root.summary.refresh)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "daySummaryAppBar"
        title: root.summary.title
    }

    Flickable {
        id: list
        objectName: "daySummaryList"
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight

        Column {
            id: content
            width: list.width
            bottomPadding: 8
            DatePicker {
                objectName: "dayStrip"
                width: parent.width
                startDate: root.summary.stripStart
                initialSelectedDate: root.summary.day
                daysCount: root.summary.stripDays
                onDateChange: day => root.summary.chooseDay(day)
            }
            Item { width: 1; height: 8 }
            MyText {
                objectName: "daySummaryError"
                visible: root.summary.error !== ""
                x: 16
                width: parent.width - 32
                bottomPadding: 8
                text: root.summary.error
                color: Theme.errorRed
                fontSize: 14
                lineHeightPx: 20
                wrapMode: Text.Wrap
            }
            // The rows in one rounded group.
            Rectangle {
                objectName: "daySummaryGroup"
                visible: rowColumn.count > 0
                width: Math.min(list.width, 640) - 32
                x: (list.width - width) / 2
                height: rowColumn.height
                radius: 8
                color: Theme.onBackground
                // The whole day in the page's scrolling column: the list itself does not scroll.
                ListView {
                    id: rowColumn
                    objectName: "daySummaryRows"
                    width: parent.width
                    height: contentHeight
                    interactive: false
                    model: root.summary.rows
                    delegate: Item {
                        id: row
                        required property var record
                        required property int index
                        objectName: "daySummaryRow-" + index
                        width: rowColumn.width
                        height: Math.max(56, texts.implicitHeight + 24)
                        Column {
                            id: texts
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 32 - trailingText.width - 8
                            MyText {
                                width: parent.width
                                text: row.record.title
                                fontWeight: 500
                                color: Theme.outline
                                elide: Text.ElideRight
                            }
                            MyText {
                                visible: root.showSubtitles
                                width: parent.width
                                text: row.record.subtitle
                                fontSize: 12
                                lineHeightPx: 16
                                color: Theme.outline
                                elide: Text.ElideRight
                            }
                        }
                        MyText {
                            id: trailingText
                            objectName: "daySummaryTrailing"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.record.trailing
                            fontWeight: 500
                            color: Theme.outline
                        }
                        Rectangle {
                            visible: row.index < rowColumn.count - 1
                            anchors.bottom: parent.bottom
                            x: 16
                            width: parent.width - 32
                            height: 1
                            color: Qt.rgba(0, 0.2235, 0.302, 0.08)
                        }
                    }
                }
            }
            // The totals under the rows.
            Item {
                width: Math.min(list.width, 640) - 32
                x: (list.width - width) / 2
                height: 44
                MyText {
                    objectName: "daySummaryCount"
                    visible: text !== ""
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.summary.countText
                    fontSize: 12
                    lineHeightPx: 16
                    color: Theme.outline
                }
                MyText {
                    objectName: "daySummaryTotal"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.summary.totalText
                    fontSize: 12
                    lineHeightPx: 16
                    fontWeight: 500
                    color: Theme.outline
                }
            }
        }
    }

    PullToRefresh {
        objectName: "daySummaryPull"
        flickable: list
        refreshing: root.summary.refreshing
        onRefresh: root.summary.refresh()
    }
}
