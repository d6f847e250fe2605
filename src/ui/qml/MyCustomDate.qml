import QtQuick
import Vurn.Ui
import Vurn.Core

// The month calendar: a month bar (previous month, the title, next month) over the cells, either
// the month grid or the one-row strip. A double tap on the title goes back to this month. Single
// mode marks selectedDay and reports each tapped day; range mode marks its start and end and
// reports each tap with its role (1 start, 2 end; "" for a cleared end).
Item {
    id: root
    objectName: "myCustomDate"

    property bool monthGrid: true
    property bool isBetween: false
    property string selectedDay
    property real radius: 0
    property real widthRatio: 1
    // The range marked at creation ("yyyy-MM-dd", or "" for none).
    property string startDate
    property string endDate
    property real safeWidth: Window.width
    property real safeHeight: Window.height
    readonly property alias calendar: calendar

    signal dayTapped(string day)
    signal rangeTapped(string day, int role)

    readonly property real calendarWidth: calendar.calendarWidth(safeWidth, widthRatio)
    readonly property real cell: calendar.cellSize(calendarWidth)
    readonly property int rowCount: calendar.rows(calendar.cellCount)
    readonly property real cellsHeight: rowCount * cell + (rowCount - 1) + 2
    readonly property real dayFontSize: calendar.dayFontSize(calendarWidth)
    readonly property color mark: "#EF972C"

    implicitWidth: calendarWidth
    implicitHeight: calendar.height(calendarWidth, calendar.cellCount, safeHeight)
    width: implicitWidth
    height: implicitHeight

    CalendarModel {
        id: calendar
        monthGrid: root.monthGrid
        isBetween: root.isBetween
        selectedDay: root.selectedDay
        onDayTapped: day => root.dayTapped(day)
        onRangeTapped: (day, role) => root.rangeTapped(day, role)
    }

    Component.onCompleted: {
        calendar.startDate = root.startDate
        calendar.endDate = root.endDate
    }

    // The month bar, its top corners rounded.
    Item {
        id: bar
        width: parent.width
        height: 58
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: Theme.background
        }
        Rectangle {
            y: parent.height / 2
            width: parent.width
            height: parent.height / 2
            color: Theme.background
        }
        Item {
            objectName: "calendarPrevious"
            width: 56
            height: parent.height
            SvgIcon { anchors.centerIn: parent; source: Icons.chevronLeft; size: 24 }
            MouseArea { anchors.fill: parent; onClicked: calendar.showPreviousMonth() }
        }
        MyText {
            objectName: "calendarTitle"
            anchors.centerIn: parent
            text: { Lang.language; return calendar.title }
            fontWeight: 700
            fontSize: 16
            TapHandler { onDoubleTapped: calendar.showCurrentMonth() }
        }
        Item {
            objectName: "calendarNext"
            anchors.right: parent.right
            width: 56
            height: parent.height
            SvgIcon { anchors.centerIn: parent; source: Icons.chevronRight; size: 24 }
            MouseArea { anchors.fill: parent; onClicked: calendar.showNextMonth() }
        }
    }

    component DayCell: Rectangle {
        id: cellItem
        required property int index
        required property string label
        required property string day
        required property bool isWeekdayName
        required property bool isWeekend
        required property bool inMonth
        required property bool marked
        required property bool between

        objectName: isWeekdayName ? "calendarName_" + label : "calendarDay_" + day
        width: root.cell
        height: root.cell
        color: marked ? root.mark
                      : between ? Qt.rgba(root.mark.r, root.mark.g, root.mark.b, 0.6) : Theme.onBackground
        MyText {
            anchors.centerIn: parent
            text: cellItem.label
            fontSize: root.dayFontSize
            fontWeight: cellItem.isWeekdayName ? 500 : 400
            color: cellItem.isWeekdayName ? (cellItem.isWeekend ? "#FF4D4D" : Theme.outline)
                                          : (cellItem.inMonth ? Theme.outline : "#666666")
        }
        MouseArea { anchors.fill: parent; onClicked: calendar.tap(cellItem.index) }
    }

    Flickable {
        objectName: "calendarCells"
        y: bar.height
        width: parent.width
        height: parent.height - bar.height
        clip: true
        contentWidth: root.monthGrid ? width : strip.width
        contentHeight: root.monthGrid ? root.cellsHeight : height
        flickableDirection: root.monthGrid ? Flickable.VerticalFlick : Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        Grid {
            visible: root.monthGrid
            y: 1
            columns: 7
            spacing: 1
            Repeater {
                model: root.monthGrid ? calendar : null
                delegate: DayCell {}
            }
        }

        Row {
            id: strip
            visible: !root.monthGrid
            y: 1
            spacing: 1
            Repeater {
                model: root.monthGrid ? null : calendar
                delegate: Column {
                    id: column
                    required property int index
                    required property string label
                    required property string day
                    required property bool isWeekend
                    required property bool inMonth
                    required property bool marked
                    required property bool between
                    required property string columnName
                    spacing: 1
                    Rectangle {
                        width: root.cell
                        height: root.cell
                        color: Theme.onBackground
                        MyText {
                            anchors.centerIn: parent
                            text: column.columnName
                            fontSize: root.dayFontSize
                            fontWeight: 500
                            color: column.isWeekend ? "#FF4D4D" : Theme.outline
                        }
                    }
                    DayCell {
                        index: column.index
                        label: column.label
                        day: column.day
                        isWeekdayName: false
                        isWeekend: false
                        inMonth: column.inMonth
                        marked: column.marked
                        between: column.between
                    }
                }
            }
        }
    }
}
