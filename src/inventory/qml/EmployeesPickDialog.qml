import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The branch screen's employee picker (EmployeesPageModel in picking mode): a box 60 % of the
// window high with the candidates to tick; "Нэмэх" appears from the first tick and answers the
// picked employees. A tap outside closes it with nothing.
OverlayPopup {
    id: root
    objectName: "employeesPickDialog"

    required property EmployeesPageModel sheetModel
    readonly property real windowHeight: parent ? parent.height : 0

    contentItem: Rectangle {
        implicitWidth: Math.min(root.windowWidth - 48, 480)
        implicitHeight: root.windowHeight * 0.6
        radius: 16
        color: Theme.background

        ListView {
            id: list
            objectName: "pickList"
            anchors.fill: parent
            anchors.margins: 12
            clip: true
            model: root.sheetModel.rowModel
            footer: Item { width: 1; height: root.sheetModel.pickedCount > 0 ? 72 : 0 }
            delegate: DefaultTile {
                required property var modelData
                required property int index
                objectName: "pickRow_" + index
                width: ListView.view.width
                tileWidth: ListView.view.width
                leadingType: "checkBox"
                isChecked: modelData.checked
                title: modelData.title
                subTitle: modelData.subTitle
                onTapped: root.sheetModel.togglePicked(index)
            }
        }
        NextButton {
            objectName: "pickDone"
            visible: root.sheetModel.pickedCount > 0
            x: 16
            width: parent.width - 32
            y: parent.height - height - 16
            title: Lang.get("inventory_add", Lang.language)
            onTapped: root.finish(root.sheetModel.pickedAnswer())
        }
    }
}
