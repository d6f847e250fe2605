import QtQuick
import Vurn.Ui
import Vurn.Core

// The day dialog: the month calendar (this month first) with selectedDay marked; each tapped day
// is marked and handed to the receiver's take(day) at once. "no" and "yes" answer themselves.
OverlayPopup {
    id: root
    objectName: "dateDialog"
    focus: true

    property string selectedDay
    // An object with take(day), or null.
    property var receiver: null
    readonly property real windowHeight: parent ? parent.height : 0

    contentItem: Rectangle {
        implicitWidth: calendar.width
        implicitHeight: Math.min(column.implicitHeight, root.windowHeight - 40)
        radius: 22
        color: "#F7F8FA"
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
                    isBetween: false
                    selectedDay: root.selectedDay
                    radius: 22
                    widthRatio: calendar.calendar.singleWidthRatio(root.windowWidth)
                    safeWidth: root.windowWidth
                    safeHeight: root.windowHeight
                    onDayTapped: day => {
                        root.selectedDay = day
                        if (root.receiver)
                            root.receiver.take(day)
                    }
                }
                Item {
                    width: parent.width
                    height: buttons.implicitHeight + 32
                    Row {
                        id: buttons
                        anchors.centerIn: parent
                        spacing: 8
                        readonly property real buttonWidth: Math.min(200, (calendar.width - 40) / 2)
                        NextButton {
                            objectName: "dateDialogNo"
                            width: buttons.buttonWidth
                            trailingIcon: ""
                            title: Lang.get("no", Lang.language)
                            backgroundColor: "white"
                            fontColor: Theme.darkTeal
                            borderStyle: "solid"
                            borderWidth: 1
                            elevation: 0
                            onTapped: root.finish("no")
                        }
                        NextButton {
                            objectName: "dateDialogYes"
                            width: buttons.buttonWidth
                            trailingIcon: ""
                            title: Lang.get("yes", Lang.language)
                            onTapped: root.finish("yes")
                        }
                    }
                }
            }
        }
    }
}
