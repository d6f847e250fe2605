import QtQuick
import Vurn.Core
import Vurn.Ui

// The shift editor of the attendance screens: the employee row (a chooser while closed), then,
// open, the position row (a chooser for a new shift), the balance switch where it applies and
// the arrival and departure times.
Rectangle {
    id: root

    property var model: null
    readonly property bool open: model && model.editorOpen

    function takeFocus() {
        arrival.focus = false
        departure.focus = false
        root.forceActiveFocus()
    }

    radius: 8
    color: Theme.onBackground
    implicitHeight: column.implicitHeight

    Connections {
        target: root.model
        function onDepartureFocusWanted() { departure.forceActiveFocus() }
    }

    Column {
        id: column
        width: parent.width

        component ValueRow: Item {
            id: valueRow
            property string label
            property string value
            property bool tappable: false
            signal tapped()
            width: column.width
            height: 56
            MyText {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width / 2 - 18
                text: valueRow.label
                fontWeight: 500
                maxLines: 1
                elide: Text.ElideRight
            }
            MyText {
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width / 2 - 18
                horizontalAlignment: Text.AlignRight
                text: valueRow.value
                maxLines: 1
                elide: Text.ElideRight
            }
            MouseArea {
                anchors.fill: parent
                enabled: valueRow.tappable
                onClicked: valueRow.tapped()
            }
        }

        ValueRow {
            objectName: "editorEmployeeRow"
            label: root.open ? Lang.get("employee", Lang.language) : Lang.get("employee_time_recording", Lang.language)
            value: root.open ? root.model.employeeName : ""
            tappable: !root.open
            onTapped: root.model.chooseEmployee()
            SvgIcon {
                visible: !root.open
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                source: Icons.add
                size: 22
                color: Theme.orange
            }
        }
        ValueRow {
            objectName: "editorPositionRow"
            visible: root.open
            label: Lang.get("position", Lang.language)
            value: root.model ? root.model.positionName : ""
            tappable: root.model && root.model.positionChangeable
            onTapped: root.model.choosePosition()
        }
        Item {
            visible: root.open && root.model.noBalanceShown
            width: column.width
            height: visible ? 56 : 0
            MyText {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 100
                text: Lang.get("balance_is_not_calculated", Lang.language)
                maxLines: 2
            }
            MySwitch {
                objectName: "editorNoBalance"
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                value: root.model ? root.model.noBalance : false
                onToggledTo: v => root.model.noBalance = v
            }
        }
        Item {
            visible: root.open
            width: column.width
            height: visible ? 56 : 0
            MyText {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.get("arrival_time", Lang.language)
            }
            StaffTimeInput {
                id: arrival
                objectName: "arrivalInput"
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                width: 120
                value: root.model ? root.model.arrivalText : ""
                onEdited: t => root.model.arrivalText = t
                onFocusLost: root.model.completeArrival()
            }
        }
        Item {
            visible: root.open
            width: column.width
            height: visible ? 56 : 0
            MyText {
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.get("gone_time", Lang.language)
            }
            StaffTimeInput {
                id: departure
                objectName: "departureInput"
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                width: 120
                value: root.model ? root.model.departureText : ""
                onEdited: t => root.model.departureText = t
                onFocusLost: root.model.completeDeparture()
            }
        }
    }
}
