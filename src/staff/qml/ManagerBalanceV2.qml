import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Staff

// The branch's working-time norms. The day view shows the chosen day's hours per position; the
// weekly view (the calendar action, once the first load is through) the default hours of each
// weekday. Both have the day strip, the add row, the items (a tap edits one) and the total.
Page {
    id: root
    objectName: "managerBalanceV2"

    readonly property alias model: balance
    property int sheetId: 0

    BalanceModel {
        id: balance
        onSheetRequested: root.sheetId = OverlayBridge.open(StaffScreens.page(StaffScreens.balanceSheet),
                                                             {sheetModel: balance}, true)
        onTodayChosen: dayStrip.strip.selectedDate = DayStrip.today(0)
    }

    Connections {
        target: OverlayBridge
        function onAnswered(id, answer) {
            if (id === root.sheetId) {
                root.sheetId = 0
                balance.clearTemp()
            }
        }
    }

    Component.onCompleted: Qt.callLater(() => balance.refresh())

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "balanceAppBar"
        title: Lang.get(balance.isDayView ? "time_balance" : "seven_days", Lang.language)
        centerTitle: false
        backButton: Component {
            MyBackButton {
                objectName: "balanceBack"
                tapAction: () => {
                    if (!balance.back() && root.StackView.view)
                        root.StackView.view.pop()
                }
            }
        }
        actions: [
            MyIconButton {
                objectName: "weeklyAction"
                visible: balance.isDayView && !balance.isFirstLoad
                icon.source: Icons.calendar
                icon.width: 22
                onTapped: balance.openWeekly()
            }
        ]
    }

    Flickable {
        id: flick
        objectName: "balanceList"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: content
            x: 16
            y: 8
            width: flick.width - 32

            DatePicker {
                id: dayStrip
                objectName: "dayStrip"
                width: parent.width
                startDate: DayStrip.today(4)
                initialSelectedDate: DayStrip.today(0)
                daysCount: 100
                onDateChange: day => balance.pickDate(day)
            }

            // The day view's heading.
            MyText {
                visible: balance.isDayView
                topPadding: 16
                leftPadding: 2
                bottomPadding: 8
                text: Lang.get("working_hours", Lang.language)
                fontWeight: 400
            }
            Rectangle {
                objectName: "listHeader"
                width: parent.width
                height: 44
                color: Theme.onSecondary
                radius: 12
                Rectangle {
                    id: topLeftRadiusHack
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
                MyText {
                    objectName: "listHeaderText"
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32
                    text: balance.isDayView ? balance.dayTitle : Lang.get("7_day_work_schedule", Lang.language)
                    color: "white"
                    fontWeight: 700
                    maxLines: 1
                }
            }
            Item { width: 1; height: balance.isDayView ? 0 : 12 }
            Row {
                objectName: "weekdayButtons"
                visible: !balance.isDayView
                width: parent.width
                height: visible ? cell + 12 : 0
                readonly property real cell: Math.min(48, (width - 6 * 8) / 7)
                spacing: (width - 7 * cell) / 6
                Repeater {
                    model: ["Да", "Мя", "Лх", "Пү", "Ба", "Бя", "Ня"]
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        objectName: "weekday_" + (index + 1)
                        readonly property bool chosen: balance.selectedWeekday === index + 1
                        width: parent.cell
                        height: parent.cell
                        radius: width / 2
                        color: chosen ? Theme.orange : "white"
                        border.width: chosen ? 0 : 1
                        border.color: "#333333"
                        MyText {
                            anchors.centerIn: parent
                            text: parent.modelData
                            color: parent.chosen ? "white" : "#333333"
                            fontWeight: 600
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: balance.selectedWeekday = parent.index + 1
                        }
                    }
                }
            }

            // Both views: the add row, the items, the total.
            Rectangle {
                objectName: "addItemRow"
                width: parent.width
                height: 56
                color: Theme.onBackground
                MyText {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 80
                    text: Lang.get("balance_time_registration", Lang.language)
                    fontWeight: 500
                    maxLines: 1
                }
                SvgIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    source: Icons.add
                    size: 22
                    color: Theme.orange
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: balance.addItem()
                }
            }
            Repeater {
                model: balance.items
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    objectName: "balanceItem_" + index
                    width: content.width
                    height: 52
                    color: Theme.onBackground
                    MyText {
                        x: 18
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 120
                        text: parent.modelData.positionName
                        maxLines: 1
                    }
                    MyText {
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.hours
                        color: Theme.outlineVariant
                    }
                    Rectangle {
                        visible: parent.index < balance.items.length - 1
                        x: 18
                        anchors.bottom: parent.bottom
                        width: parent.width - 36
                        height: 1
                        color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: balance.editItem(parent.index)
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
            }
            Rectangle {
                objectName: "totalRow"
                width: parent.width
                height: 56
                color: Theme.onBackground
                radius: 0
                MyText {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.get("total_time", Lang.language)
                    fontWeight: 700
                }
                MyText {
                    objectName: "totalText"
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: balance.totalText
                    fontWeight: 700
                }
            }
        }
    }

    PullToRefresh {
        flickable: flick
        refreshing: balance.refreshing
        onRefresh: balance.refresh()
    }
}
