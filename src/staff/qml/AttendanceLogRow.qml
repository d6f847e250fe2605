import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui

// One shift: the name, arrival and departure, the worked hours and the position, with the salary
// line when it shows. Swiped to the left it offers "delete"; a tap opens it.
SwipeDelegate {
    id: root

    property var log: ({})
    signal opened()
    signal deleteAsked()

    padding: 0
    topPadding: 0
    bottomPadding: 0
    height: content.implicitHeight + 16
    onClicked: root.opened()

    background: Rectangle { color: Theme.onBackground; radius: 8 }

    contentItem: Item {
        Column {
            id: content
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 4
            Row {
                width: parent.width
                MyText {
                    width: parent.width - positionText.width
                    text: root.log.name || ""
                    fontWeight: 500
                    maxLines: 1
                    elide: Text.ElideRight
                }
                MyText {
                    id: positionText
                    text: root.log.position || ""
                    fontSize: 14
                    color: Theme.outlineVariant
                }
            }
            Row {
                spacing: 16
                MyText { objectName: "logArrival"; text: root.log.arrival || ""; fontSize: 14 }
                MyText { text: "→"; fontSize: 14 }
                MyText { objectName: "logDeparture"; text: root.log.departure || ""; fontSize: 14 }
            }
            MyText { text: root.log.hours || ""; fontSize: 14; color: Theme.outlineVariant }
            Row {
                visible: root.log.salaryShown === true
                width: parent.width
                MyText {
                    width: parent.width - salaryText.width
                    text: Lang.get("estimated_salary", Lang.language)
                    fontSize: 14
                }
                MyText {
                    id: salaryText
                    objectName: "logSalary"
                    text: root.log.salary || ""
                    fontSize: 14
                    fontWeight: 600
                }
            }
        }
    }

    swipe.right: Rectangle {
        width: root.width * 0.3
        height: root.height
        anchors.right: parent.right
        color: Theme.errorRed
        radius: 8
        Row {
            anchors.centerIn: parent
            spacing: 6
            SvgIcon { source: Icons.trash; size: 18; color: "white" }
            MyText { text: Lang.get("delete", Lang.language); color: "white"; fontSize: 14 }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                root.swipe.close()
                root.deleteAsked()
            }
        }
    }
}
