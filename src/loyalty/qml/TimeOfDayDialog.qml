import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Core

// The time-of-day dialog: an hour wheel and a minute wheel opened at `hour` and `minute`.
// "ok" answers the time as "HH:mm", "cancel" answers nothing.
OverlayPopup {
    id: root
    objectName: "timeOfDayDialog"
    focus: true

    property int hour: 0
    property int minute: 0

    function two(n) { return n < 10 ? "0" + n : String(n) }

    contentItem: Rectangle {
        implicitWidth: 300
        implicitHeight: column.implicitHeight + 32
        radius: 22
        color: Theme.background

        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            MyText {
                objectName: "timeOfDayText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.two(hours.currentIndex) + ":" + root.two(minutes.currentIndex)
                fontSize: 28
                fontWeight: 700
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Tumbler {
                    id: hours
                    objectName: "timeOfDayHours"
                    width: 80
                    height: 180
                    model: 24
                    visibleItemCount: 5
                    currentIndex: root.hour
                    delegate: MyText {
                        required property int index
                        text: root.two(index)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fontSize: 20
                        fontWeight: Tumbler.tumbler.currentIndex === index ? 700 : 400
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
                    }
                }
                MyText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    fontSize: 24
                    fontWeight: 700
                }
                Tumbler {
                    id: minutes
                    objectName: "timeOfDayMinutes"
                    width: 80
                    height: 180
                    model: 60
                    visibleItemCount: 5
                    currentIndex: root.minute
                    delegate: MyText {
                        required property int index
                        text: root.two(index)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fontSize: 20
                        fontWeight: Tumbler.tumbler.currentIndex === index ? 700 : 400
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                readonly property real buttonWidth: (column.width - 8) / 2
                NextButton {
                    objectName: "timeOfDayCancel"
                    width: parent.buttonWidth
                    trailingIcon: ""
                    title: Lang.get("cancel", Lang.language)
                    backgroundColor: "white"
                    fontColor: Theme.darkTeal
                    borderStyle: "solid"
                    borderWidth: 1
                    elevation: 0
                    onTapped: root.finish("")
                }
                NextButton {
                    objectName: "timeOfDayOk"
                    width: parent.buttonWidth
                    trailingIcon: ""
                    title: Lang.get("ok", Lang.language)
                    onTapped: root.finish(root.two(hours.currentIndex) + ":" + root.two(minutes.currentIndex))
                }
            }
        }
    }
}
