import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The inventory's branches (BranchPageModel): the inventory branches with their employees, and
// the restaurant's branches not yet brought in, on two pages under the title row.
Page {
    id: root
    objectName: "branchPage"

    property var master: null
    property var iMaster: ({})
    property string masterId: ""
    readonly property alias model: vm

    BranchPageModel {
        id: vm
        master: root.master
        iMaster: root.iMaster
    }

    Component.onCompleted: vm.start()

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        title: Lang.get("inventory_branches", Lang.language)
        subTitle: root.master ? root.master.name : ""
        actions: [
            MyIconButton {
                objectName: "branchRefresh"
                icon.source: Icons.refresh
                onTapped: vm.refresh()
            }
        ]
    }

    Spinner {
        anchors.centerIn: parent
        visible: vm.loading
    }

    MyText {
        objectName: "branchError"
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
            objectName: "branchTitleRow"
            width: parent.width
            screenWidth: root.width
            title: Lang.get("inventory_branches", Lang.language)
            badge: vm.newBranchCount
            page: vm.page
            onPageRequested: page => vm.page = page
        }
        ListView {
            objectName: "inventoryBranches"
            visible: vm.page === 0
            width: Math.min(parent.width - 32, 600)
            x: (parent.width - width) / 2
            height: parent.height - titleRow.height
            clip: true
            topMargin: 12
            spacing: 12
            model: vm.branchModel
            delegate: DefaultTileGrouped {
                id: group
                required property var modelData
                required property int index
                objectName: "branchGroup_" + index
                width: ListView.view.width
                title: modelData.title
                upperCaseTitle: false
                collapsible: true
                // A row opens folded as its branch's display flag says (set: folded); the
                // model keeps the flag when a row is folded or unfolded.
                initiallyExpanded: !modelData.folded
                showLeadingIcon: modelData.folded
                leadingIcon: Icons.asset("folder")
                onExpansionChanged: open => vm.setFolded(index, !open)

                Repeater {
                    model: group.modelData.employees
                    delegate: DefaultTile {
                        required property var modelData
                        required property int index
                        width: group.width
                        tileWidth: group.width
                        title: modelData.title
                        subTitle: modelData.subTitle
                        trailingWidth: 48
                        trailing: Component {
                            MyIconButton {
                                icon.source: Icons.trash
                                icon.color: Theme.errorRed
                                iconPadding: 12
                                onTapped: vm.removeEmployee(group.index, index)
                            }
                        }
                    }
                }
                AddAndDeleteButton {
                    objectName: "branchButtons_" + group.index
                    width: group.width
                    padding: 8
                    addLabel: Lang.get("inventory_add", Lang.language)
                    deleteLabel: Lang.get("inventory_delete", Lang.language)
                    onAddTapped: vm.assign(group.index)
                    onDeleteTapped: vm.deleteBranch(group.index)
                }
            }
        }
        ListView {
            objectName: "newBranches"
            visible: vm.page === 1
            width: Math.min(parent.width - 32, 600)
            x: (parent.width - width) / 2
            height: parent.height - titleRow.height - (bringIn.visible ? bringIn.height + 16 : 0)
            clip: true
            topMargin: 12
            model: vm.newBranchModel
            delegate: DefaultTile {
                required property var modelData
                required property int index
                objectName: "newBranch_" + index
                width: ListView.view.width
                tileWidth: ListView.view.width
                leadingType: "checkBox"
                isChecked: modelData.checked
                title: modelData.title
                subTitle: modelData.subTitle
                onTapped: vm.toggleNew(index)
            }
        }
        NextButton {
            id: bringIn
            objectName: "bringIn"
            visible: vm.showBringIn
            x: 16
            width: parent.width - 32
            isActive: vm.canBringIn
            title: Lang.get("inventory_add", Lang.language)
            onTapped: vm.bringIn()
        }
    }

    InventoryToast {}
}
