import QtQuick
import Vurn.Ui

// The range dialog: the month calendar in range mode over a button that answers the range
// ("yyyy-MM-dd---yyyy-MM-dd"), or none when nothing is chosen.
OverlayPopup {
    id: root
    objectName: "monthRangeDialog"
    focus: true

    property string startDate
    property string endDate
    property string buttonTitle
    property bool oneDayRange: true
    readonly property real windowHeight: parent ? parent.height : 0

    RangeChoice {
        id: choice
    }

    Component.onCompleted: {
        choice.oneDayRange = root.oneDayRange
        choice.start = root.startDate
        choice.end = root.endDate
    }

    contentItem: Rectangle {
        implicitWidth: calendar.width
        implicitHeight: Math.min(column.implicitHeight, root.windowHeight - 40)
        radius: 22
        color: Theme.background
        clip: true

        Flickable {
            anchors.fill: parent
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: calendar.width

                MyCustomDate {
                    id: calendar
                    monthGrid: true
                    isBetween: true
                    radius: 22
                    widthRatio: calendar.calendar.rangeWidthRatio(root.windowWidth)
                    safeWidth: root.windowWidth
                    safeHeight: root.windowHeight
                    startDate: root.startDate
                    endDate: root.endDate
                    onRangeTapped: (day, role) => choice.take(day, role)
                }
                Item {
                    width: parent.width
                    height: done.implicitHeight + 32
                    NextButton {
                        id: done
                        objectName: "rangeDone"
                        x: 16
                        y: 16
                        width: parent.width - 32
                        title: root.buttonTitle
                        backgroundColor: Qt.rgba(0xF4 / 255, 0x84 / 255, 0x1A / 255, 0.8)
                        onTapped: root.finish(choice.answer())
                    }
                }
            }
        }
    }
}
