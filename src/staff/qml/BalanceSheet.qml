import QtQuick
import Vurn.Core
import Vurn.Ui

// The norm item sheet: the position (chosen for a new item, fixed for a stored one), the hours,
// and "save".
BottomSheet {
    id: root
    objectName: "balanceSheet"

    property var sheetModel: null
    // The label of the row being edited; none at first.
    property string editingKey: ""

    share: Math.min(0.9, 360 / Math.max(1, windowHeight))

    Connections {
        target: root.sheetModel
        function onSaved() { root.finish("saved") }
    }

    contentItem: Flickable {
        contentHeight: column.implicitHeight + 24
        clip: true
        Column {
            id: column
            x: 16
            width: parent.width - 32
            spacing: 8
            ModalAppBar {
                width: parent.width
                title: Lang.get("time_to_work", Lang.language)
            }
            Rectangle {
                objectName: "positionRow"
                width: parent.width
                height: 56
                color: Theme.onBackground
                MyText {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.get("workplace", Lang.language)
                }
                MyText {
                    objectName: "positionRowValue"
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: 180
                    horizontalAlignment: Text.AlignRight
                    text: root.sheetModel ? root.sheetModel.positionName : ""
                    color: Theme.outlineVariant
                    maxLines: 1
                    elide: Text.ElideLeft
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.sheetModel.choosePosition()
                }
            }
            TextTile {
                objectName: "hoursTile"
                width: parent.width
                sheet: root
                label: Lang.get("time_to_work", Lang.language)
                hint: "0"
                inputType: Qt.ImhFormattedNumbersOnly
                value: root.sheetModel ? root.sheetModel.timeText : ""
                onChanged: t => root.sheetModel.setTimeText(t)
            }
            Item { width: 1; height: 8 }
            NextButton {
                objectName: "balanceSaveButton"
                width: parent.width
                title: Lang.get("save", Lang.language)
                onTapped: root.sheetModel.save()
            }
        }
    }
}
