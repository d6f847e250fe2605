import QtQuick
import Vurn.Ui

// One day of the day strip: the month, the day of the month and the weekday, white on the
// selection colour when selected, otherwise in the theme's outline colour on no fill.
Rectangle {
    id: root

    property var date
    property string month
    property string day
    property string weekday
    property bool isSelected: false
    property color selectionColor: Theme.orange

    signal dateSelected(var date)

    readonly property color textColor: isSelected ? "white" : Theme.outline

    implicitWidth: 70
    implicitHeight: 82
    radius: 8
    color: isSelected ? selectionColor : "transparent"
    clip: true

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: Math.max(0, (height - monthText.height - dayText.height - weekdayText.height) / 2)

        MyText {
            id: monthText
            objectName: "dateMonth"
            width: parent.width
            text: root.month
            fontSize: 10
            fontWeight: 500
            lineHeightPx: 14
            color: root.textColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        MyText {
            id: dayText
            objectName: "dateDay"
            width: parent.width
            text: root.day
            fontSize: 24
            fontWeight: root.isSelected ? 700 : 500
            lineHeightPx: 32
            color: root.textColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
        }
        MyText {
            id: weekdayText
            objectName: "dateWeekday"
            width: parent.width
            text: root.weekday
            fontSize: 11
            fontWeight: 500
            lineHeightPx: 14
            color: root.textColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.08)
        visible: tap.pressed
    }
    TapHandler {
        id: tap
        onTapped: root.dateSelected(root.date)
    }
}
