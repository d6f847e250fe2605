import QtQuick
import Vurn.Core
import Vurn.Ui

// The position sheet: the name, the coefficient (hidden for an intern position), the intern
// switch and the intern's hourly pay, and "save", active while the position can be paid.
BottomSheet {
    id: root
    objectName: "positionSheet"

    property var sheetModel: null
    // The label of the row being edited; none at first.
    property string editingKey: ""

    share: Math.min(0.9, 480 / Math.max(1, windowHeight))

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
                title: Lang.get("position", Lang.language)
            }
            TextTile {
                objectName: "positionNameTile"
                width: parent.width
                sheet: root
                label: Lang.get("position_name", Lang.language)
                value: root.sheetModel ? root.sheetModel.name : ""
                onChanged: t => root.sheetModel.name = t
            }
            TextTile {
                objectName: "coefficientTile"
                visible: !!root.sheetModel && !root.sheetModel.isIntern
                width: parent.width
                sheet: root
                label: Lang.get("coefficient", Lang.language)
                hint: "1.0"
                inputType: Qt.ImhFormattedNumbersOnly
                value: root.sheetModel ? root.sheetModel.rateText : ""
                onChanged: t => root.sheetModel.setCoefficientText(t)
            }
            MyText {
                objectName: "coefficientRefused"
                visible: !!root.sheetModel && !root.sheetModel.isIntern && root.sheetModel.coefficientRefused
                x: 18
                width: parent.width - 36
                text: Lang.get("field_incorrect_value", Lang.language)
                color: Theme.errorRed
                fontSize: 12
            }
            Rectangle {
                width: parent.width
                height: 56
                color: Theme.onBackground
                MyText {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 100
                    text: Lang.get("intern_employee", Lang.language)
                    maxLines: 1
                }
                MySwitch {
                    objectName: "internSwitch"
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    value: root.sheetModel ? root.sheetModel.isIntern : false
                    onToggledTo: v => root.sheetModel.isIntern = v
                }
            }
            TextTile {
                objectName: "internSalaryTile"
                width: parent.width
                sheet: root
                label: Lang.get("intern_salary", Lang.language)
                hint: "0₮"
                inputType: Qt.ImhFormattedNumbersOnly
                enabled: root.sheetModel ? root.sheetModel.isIntern : false
                opacity: enabled ? 1 : 0.5
                value: root.sheetModel ? root.sheetModel.internSalaryText : ""
                onChanged: t => root.sheetModel.setInternSalaryText(t)
            }
            Item { width: 1; height: 8 }
            NextButton {
                objectName: "positionSaveButton"
                width: parent.width
                title: Lang.get("save", Lang.language)
                isActive: !!root.sheetModel && root.sheetModel.isActive
                onTapped: root.sheetModel.save()
            }
        }
    }
}
