import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The branch list sheet of a restaurant: a row per branch (its hours on a second line when
// asked, a radio mark in choose mode, an arrow otherwise) and the create button at the foot.
// BranchesSheetModel holds the rows, the heights and the roads of a tap.
ListSheet {
    id: root
    objectName: "branchesSheet"

    required property BranchesSheetModel sheetModel

    title: Lang.get("branches", Lang.language)
    header.subTitle: root.sheetModel ? root.sheetModel.subTitle : ""
    rowHeight: root.sheetModel ? root.sheetModel.rowHeight : 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: root.sheetModel ? root.sheetModel.headerHeight : 76
    bottom: root.sheetModel ? root.sheetModel.footerHeight : 0
    cap: 0.95
    model: root.sheetModel ? root.sheetModel.rows : null
    list.objectName: "branchesList"

    Connections {
        target: root.sheetModel
        function onCloseRequested(branchId) { root.finish(branchId) }
    }

    delegate: DefaultTile {
        id: branchRow
        required property string name
        required property string times
        required property bool chosen
        required property int index
        objectName: "branchRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        title: branchRow.name
        note: branchRow.times
        noteFontSize: 12
        titlePaddingTop: root.sheetModel && root.sheetModel.showTimes ? 12 : 16
        titlePaddingBottom: root.sheetModel && root.sheetModel.showTimes ? 12 : 16
        leadingType: "icon"
        leadingIcon: Icons.asset("location")
        leadingSize: 48
        showTrailingIcon: !(root.sheetModel && root.sheetModel.isChoose)
        trailing: root.sheetModel && root.sheetModel.isChoose ? radioMark : null
        trailingWidth: root.sheetModel && root.sheetModel.isChoose ? 40 : 0
        onTapped: if (root.sheetModel) root.sheetModel.tap(index)

        Component {
            id: radioMark
            Item {
                width: 40
                height: 24
                RadioIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    isSelected: branchRow.chosen
                }
            }
        }
    }

    NextButton {
        objectName: "createBranchButton"
        visible: root.sheetModel ? root.sheetModel.showCreateButton : false
        x: 16
        y: parent ? parent.height - height - 16 : 0
        width: parent ? parent.width - 32 : 0
        backgroundColor: Theme.orange
        title: Lang.get("create_branch", Lang.language).toUpperCase()
        onTapped: root.sheetModel.create()
    }
}
