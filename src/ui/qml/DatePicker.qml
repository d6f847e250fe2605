import QtQuick
import Vurn.Ui

// A horizontal strip of days from startDate back over daysCount days, the start day at the
// right end. Tapping a day calls dateChange(day) and selects it; the owner never resets the
// selection by rebuilding.
ListView {
    id: root
    objectName: "datePicker"

    property date startDate: DayStrip.today(0)
    property date initialSelectedDate: startDate
    property int daysCount: 0
    property real cellWidth: 70
    property color selectionColor: Theme.orange
    property alias strip: strip

    signal dateChange(var date)

    height: 82
    orientation: ListView.Horizontal
    layoutDirection: Qt.RightToLeft
    leftMargin: 8
    rightMargin: 8
    spacing: 6
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    model: DateStripModel {
        id: strip
        startDate: root.startDate
        daysCount: root.daysCount
        Component.onCompleted: selectedDate = root.initialSelectedDate
        onDateChosen: day => root.dateChange(day)
    }

    delegate: DateWidget {
        required property int index
        required property var model
        objectName: "dateCell_" + index
        width: root.cellWidth
        height: root.height
        date: model.date
        month: model.month
        day: model.day
        weekday: model.weekday
        isSelected: model.selected
        selectionColor: root.selectionColor
        onDateSelected: strip.choose(index)
    }
}
