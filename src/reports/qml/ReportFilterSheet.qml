import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The report filter: the restaurant and the branch (each opens its list sheet) and, when the
// caller allows them, the two separation switches. Every change goes into the screen's filter at
// once; "done" closes the sheet with "done".
BottomSheet {
    id: root
    objectName: "reportFilterSheet"

    required property ReportFilterSheetModel sheetModel

    contentItem: Column {
        bottomPadding: 24
        spacing: 0

        ModalAppBar {
            width: parent.width
            title: Lang.get("filter", Lang.language).toUpperCase()
        }
        DefaultTile {
            objectName: "filterMasterRow"
            width: parent.width
            marginLeft: 16
            marginRight: 16
            title: Lang.get("business", Lang.language)
            trailingWidth: Math.min(220, width / 2)
            trailing: Component { TileTrailingText { text: root.sheetModel ? root.sheetModel.masterName : "" } }
            showTrailingIcon: true
            onTapped: if (root.sheetModel) root.sheetModel.chooseMaster()
        }
        DefaultTile {
            objectName: "filterBranchRow"
            width: parent.width
            marginLeft: 16
            marginRight: 16
            title: Lang.get("branch", Lang.language)
            trailingWidth: Math.min(220, width / 2)
            trailing: Component { TileTrailingText { text: root.sheetModel ? root.sheetModel.branchName : "" } }
            showTrailingIcon: true
            onTapped: if (root.sheetModel) root.sheetModel.chooseBranch()
        }
        DefaultTile {
            objectName: "filterMasterSeparation"
            visible: root.sheetModel && root.sheetModel.showMasterSeparation
            width: parent.width
            marginLeft: 16
            marginRight: 16
            title: Lang.get("separation_by_restaurant", Lang.language)
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    value: root.sheetModel ? root.sheetModel.allMaster : false
                    onToggledTo: (on) => { if (root.sheetModel) root.sheetModel.allMaster = on }
                }
            }
        }
        DefaultTile {
            objectName: "filterBranchSeparation"
            visible: root.sheetModel && root.sheetModel.showBranchSeparation
            width: parent.width
            marginLeft: 16
            marginRight: 16
            title: Lang.get("separation_by_branch", Lang.language)
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    value: root.sheetModel ? root.sheetModel.allBranch : false
                    onToggledTo: (on) => { if (root.sheetModel) root.sheetModel.allBranch = on }
                }
            }
        }
        Item { width: 1; height: 12 }
        NextButton {
            objectName: "filterDone"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 32
            title: Lang.get("done", Lang.language)
            onTapped: root.finish("done")
        }
    }
}
