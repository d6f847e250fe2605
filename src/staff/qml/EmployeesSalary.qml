import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Staff

// What the staff of a restaurant's first branch worked and earned over a range of days: the
// range box (the range dialog), one card per employee (a tap opens the per-day detail) and the
// total of the salaries floating at the bottom.
Page {
    id: root
    objectName: "employeesSalary"

    // The restaurant whose staff salaries show.
    property string masterId: ""
    readonly property alias model: salaries

    SalariesModel {
        id: salaries
        masterId: root.masterId
        onDetailRequested: (rows, title) => root.openDetail(rows, title)
    }

    Component.onCompleted: Qt.callLater(() => salaries.refresh())

    function openDetail(rows, title) {
        const stack = root.StackView.view
        if (stack)
            stack.push(detailPage, {rows: rows, title: title})
    }

    Component {
        id: detailPage
        EmployeeSalaryDetail {}
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "salariesAppBar"
        title: Lang.get("employee_salary_information", Lang.language)
    }

    ListView {
        id: list
        objectName: "salariesList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 88
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: salaries.rows

        header: Item {
            width: list.width - 32
            height: 64
            Rectangle {
                objectName: "rangeBox"
                width: parent.width
                height: 52
                radius: 8
                color: Theme.onBackground
                Row {
                    anchors.centerIn: parent
                    spacing: 12
                    MyText {
                        objectName: "rangeStartText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: salaries.startText
                        fontWeight: 700
                    }
                    SvgIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        source: Icons.arrowRight
                        size: 20
                        color: Theme.outline
                    }
                    MyText {
                        objectName: "rangeEndText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: salaries.endText
                        fontWeight: 700
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: salaries.pickRange()
                }
            }
        }

        delegate: Rectangle {
            id: card
            required property string title
            required property string time
            required property string salary
            required property int index
            objectName: "salaryCard_" + index
            width: list.width - 32
            height: 96
            radius: 8
            color: Theme.onBackground
            MyText {
                x: 16
                y: 12
                width: parent.width - 64
                text: card.title
                fontWeight: 700
                maxLines: 1
            }
            SvgIcon {
                x: parent.width - 16 - 20
                y: 14
                source: Icons.chevronRight
                size: 20
                color: Theme.outlineVariant
            }
            Rectangle {
                x: 16
                y: 46
                width: parent.width - 32
                height: 1
                color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
            }
            MyText {
                objectName: "cardTime"
                x: 16
                y: 60
                text: card.time
            }
            MyText {
                objectName: "cardSalary"
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 60
                text: card.salary
                fontWeight: 600
            }
            MouseArea {
                anchors.fill: parent
                onClicked: salaries.open(card.index)
            }
        }
    }

    PullToRefresh {
        flickable: list
        refreshing: salaries.refreshing
        onRefresh: salaries.refresh()
    }

    Rectangle {
        objectName: "totalBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 10
        height: 56
        radius: 12
        color: Theme.orange
        MyText {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - totalValue.implicitWidth - 48
            text: Lang.get("total_thought_of_salary", Lang.language)
            color: "white"
            maxLines: 1
        }
        MyText {
            id: totalValue
            objectName: "totalSalary"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: salaries.totalText
            color: "white"
            fontWeight: 700
        }
    }
}
