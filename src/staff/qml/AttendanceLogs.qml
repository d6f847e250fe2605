import QtQuick
import Vurn.Core
import Vurn.Ui

// The list under a closed editor: the totals block (a tap opens or closes it), one group per
// employee with the shifts, the number of employees and the salary total.
Column {
    id: root

    property var model: null
    // The totals block's first line.
    property string totalLine
    // The balance lines show only with a balance; the calculated pair only when it applies.
    property bool showBalancePair: true

    spacing: 8

    Rectangle {
        objectName: "balanceBlock"
        width: root.width
        height: balanceColumn.implicitHeight + 24
        radius: 8
        color: Theme.onBackground
        MouseArea {
            anchors.fill: parent
            onClicked: root.model.toggleExpanded()
        }
        Column {
            id: balanceColumn
            x: 18
            y: 12
            width: parent.width - 36
            spacing: 6
            Item {
                width: parent.width
                height: totalText.implicitHeight
                MyText {
                    id: totalText
                    objectName: "balanceTotal"
                    width: parent.width - 30
                    text: root.totalLine
                    fontWeight: 600
                }
                SvgIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    source: root.model && root.model.expanded ? Icons.chevronUp : Icons.chevronDown
                    size: 22
                }
            }
            Repeater {
                model: root.model && root.model.expanded ? root.model.balanceLines : []
                delegate: Row {
                    required property var modelData
                    width: balanceColumn.width
                    MyText { width: parent.width / 2; text: modelData.left; fontSize: 14 }
                    MyText { width: parent.width / 2; text: modelData.right; fontSize: 14 }
                }
            }
            Rectangle {
                visible: root.model && root.model.expanded
                width: parent.width
                height: 1
                color: Theme.outlineVariant
                opacity: 0.4
            }
            Row {
                visible: root.model && root.model.expanded && root.showBalancePair
                width: parent.width
                MyText {
                    width: parent.width / 2
                    fontSize: 14
                    text: Lang.get("balance_calculate", Lang.language) + " : "
                          + Math.round(root.model.balanceTotalTime - root.model.noBalanceTotalTime) + "цаг"
                }
                MyText {
                    width: parent.width / 2
                    fontSize: 14
                    text: Lang.get("balance_is_not_calculated", Lang.language) + " : "
                          + (root.model.hasBalance ? Math.round(root.model.noBalanceTotalTime) + "цаг" : "")
                }
            }
        }
    }

    // Every shift, grouped by employee; the first shift of a group carries the employee's name.
    // The page scrolls: the list is as tall as its rows.
    ListView {
        objectName: "employeeGroups"
        width: root.width
        height: contentHeight
        interactive: false
        spacing: 4
        model: root.model ? root.model.logRows : null
        delegate: Column {
            id: group
            required property string oid
            required property string groupName
            required property int groupIndex
            required property int indexInGroup
            required property string name
            required property string arrival
            required property string departure
            required property string hours
            required property string position
            required property string salary
            required property bool salaryShown
            width: root.width
            spacing: 4
            MyText {
                objectName: "employeeGroup_" + group.groupIndex
                visible: group.indexInGroup === 0
                topPadding: group.groupIndex > 0 ? 4 : 0
                leftPadding: 8
                text: group.groupName
                fontSize: 13
                fontWeight: 600
                color: Theme.outlineVariant
            }
            AttendanceLogRow {
                objectName: "logRow_" + group.groupIndex + "_" + group.indexInGroup
                width: root.width
                log: ({ name: group.name, arrival: group.arrival, departure: group.departure, hours: group.hours,
                        position: group.position, salary: group.salary, salaryShown: group.salaryShown })
                onOpened: root.model.openLog(group.oid)
                onDeleteAsked: root.model.deleteLog(group.oid)
            }
        }
    }

    Rectangle {
        width: root.width
        height: 56
        radius: 8
        color: Theme.onBackground
        MyText {
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.get("total_employee", Lang.language)
        }
        MyText {
            objectName: "employeesCount"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: root.model ? String(root.model.employeesCount) : "0"
            fontWeight: 600
        }
    }

    Rectangle {
        width: root.width
        height: 56
        radius: 8
        color: Theme.onBackground
        MyText {
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width / 2
            text: Lang.get("total_thought_of_salary", Lang.language)
            fontWeight: root.model && root.model.expanded ? 700 : 400
        }
        MyText {
            objectName: "salaryTotal"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: root.model ? Format.toMoneyWithCurrency(root.model.salaryTotal) : ""
            fontWeight: 700
            color: Theme.orange
        }
    }
}
