import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Staff

// The staff of the manager's branch: one row per employee (a tap edits it, a swipe to the left
// deletes it), and the add buttons opening the add/edit sheet.
Page {
    id: root
    objectName: "managerEmployees"

    readonly property alias model: employees
    property int sheetId: 0

    EmployeesModel {
        id: employees
        onSheetRequested: root.sheetId = OverlayBridge.open(StaffScreens.page(StaffScreens.employeeSheet),
                                                             {sheetModel: employees}, true)
    }

    Connections {
        target: OverlayBridge
        function onAnswered(id, answer) {
            if (id === root.sheetId) {
                root.sheetId = 0
                employees.clearTemp()
            }
        }
    }

    Component.onCompleted: Qt.callLater(() => employees.refresh())

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "employeesAppBar"
        title: Lang.get("workers", Lang.language)
        centerTitle: false
        actions: [
            Item {
                objectName: "addRegisterAction"
                width: addRow.implicitWidth + 24
                height: 56
                Row {
                    id: addRow
                    anchors.centerIn: parent
                    spacing: 4
                    SvgIcon { source: Icons.add; size: 20; color: Theme.orange; anchors.verticalCenter: parent.verticalCenter }
                    MyText { text: Lang.get("add_register", Lang.language); color: Theme.orange; fontSize: 14 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: employees.add()
                }
            }
        ]
    }

    ListView {
        id: list
        objectName: "employeesList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: employees.rows

        delegate: SwipeDelegate {
            id: row
            required property string recordId
            required property string title
            required property string subTitle
            required property string traling
            required property int index
            objectName: "employeeRow_" + index
            width: list.width - 32
            height: tile.implicitHeight
            padding: 0
            background: null
            onClicked: employees.edit(index)
            contentItem: CustomTile {
                id: tile
                width: row.width
                title: row.title
                subTitle: row.subTitle
                traling: row.traling
                onTapped: employees.edit(row.index)
            }
            swipe.right: Rectangle {
                width: row.width * 0.3
                height: row.height - 8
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
                        row.swipe.close()
                        employees.deleteEmployee(row.recordId)
                    }
                }
            }
        }

        footer: Item {
            width: list.width - 32
            height: 80
            Rectangle {
                objectName: "newRegistrationButton"
                anchors.centerIn: parent
                width: root.width - 100
                height: 48
                radius: 8
                color: Theme.orange
                opacity: 0.9
                MyText {
                    anchors.centerIn: parent
                    text: Lang.get("new_registration", Lang.language)
                    color: "white"
                    fontWeight: 600
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: employees.add()
                }
            }
        }
    }

    PullToRefresh {
        flickable: list
        refreshing: employees.refreshing
        onRefresh: employees.refresh()
    }
}
