import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The inventory's employees in managing mode (EmployeesPageModel): the registered employees and
// the restaurant's staff not yet in the inventory, on two pages under the title row.
Page {
    id: root
    objectName: "employeesPage"

    property var iMaster: ({})
    property string masterId: ""
    readonly property alias model: vm

    EmployeesPageModel {
        id: vm
        iMaster: root.iMaster
    }

    Component.onCompleted: vm.start()

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        title: Lang.get("inventory_employees", Lang.language)
    }

    Spinner {
        anchors.centerIn: parent
        visible: vm.loading
    }

    MyText {
        objectName: "employeesError"
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        visible: !vm.loading && vm.errorText !== ""
        text: vm.errorText
        color: Theme.errorRed
    }

    Column {
        visible: !vm.loading && vm.errorText === ""
        anchors.fill: parent

        InventoryTitleRow {
            id: titleRow
            objectName: "employeesTitleRow"
            width: parent.width
            screenWidth: root.width
            title: Lang.get("inventory_registered", Lang.language)
            badge: vm.newStaffCount
            page: vm.page
            onPageRequested: page => vm.page = page
        }
        ListView {
            objectName: "employeesList"
            width: Math.min(parent.width - 32, 600)
            x: (parent.width - width) / 2
            height: parent.height - titleRow.height - addButton.height - 32
            clip: true
            topMargin: 12
            model: vm.rowModel
            delegate: DefaultTile {
                required property var modelData
                required property int index
                objectName: "employeeRow_" + index
                width: ListView.view.width
                tileWidth: ListView.view.width
                leadingType: vm.page === 1 ? "checkBox" : "none"
                isChecked: modelData.checked
                title: modelData.title
                subTitle: modelData.subTitle
                trailingWidth: vm.page === 0 ? 48 : 0
                trailing: vm.page === 0 ? deleteButton : null
                onTapped: vm.page === 0 ? vm.edit(index) : vm.toggleStaff(index)

                Component {
                    id: deleteButton
                    MyIconButton {
                        objectName: "deleteEmployee"
                        icon.source: Icons.trash
                        icon.color: Theme.errorRed
                        iconPadding: 12
                        onTapped: vm.remove(index)
                    }
                }
            }
        }
        NextButton {
            id: addButton
            objectName: "employeesAdd"
            x: 16
            width: parent.width - 32
            isActive: vm.canAdd
            title: Lang.get("inventory_add", Lang.language)
            onTapped: vm.add()
        }
    }

    InventoryToast {}
}
