import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The branch list sheet of a restaurant: one row per branch, with its hours when asked; a tap
// closes the sheet with the branch's id.
BottomSheet {
    id: root
    objectName: "branchesSheet"
    share: 0.6

    property string masterId
    property string subTitle
    property bool isChoose: false
    // {id, name, times, chosen} per branch.
    property var rows: []

    contentItem: ColumnLayout {
        spacing: 8
        clip: true

        ModalAppBar {
            Layout.fillWidth: true
            title: Lang.get("branches", Lang.language)
            subTitle: root.subTitle
        }
        ListView {
            objectName: "branchesList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: root.rows
            delegate: DefaultTile {
                objectName: "branchRow"
                required property var modelData
                width: ListView.view.width
                marginLeft: 16
                marginRight: 16
                leadingType: root.isChoose ? "checkBox" : "none"
                isChecked: modelData.chosen
                title: modelData.name
                note: modelData.times
                noteFontSize: 12
                showTrailingIcon: !root.isChoose
                onTapped: root.finish(modelData.id)
            }
        }
    }
}
