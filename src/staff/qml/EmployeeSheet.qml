import QtQuick
import Vurn.Core
import Vurn.Ui

// The staff add/edit sheet: four rows writing straight into the employee being edited (name,
// last name, eight-digit phone, registration number) and "save", active while the name, the last
// name and the phone are given. A successful save closes it.
BottomSheet {
    id: root
    objectName: "employeeSheet"

    property var sheetModel: null
    // The label of the row being edited; none at first.
    property string editingKey: ""

    share: Math.min(0.9, 460 / Math.max(1, windowHeight))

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
                title: Lang.get(root.sheetModel && root.sheetModel.isUpdate ? "staff_edit" : "staff_add", Lang.language)
            }
            TextTile {
                objectName: "firstNameTile"
                width: parent.width
                sheet: root
                label: Lang.get("staff_name", Lang.language)
                value: root.sheetModel ? root.sheetModel.firstName : ""
                onChanged: t => root.sheetModel.firstName = t
            }
            TextTile {
                objectName: "lastNameTile"
                width: parent.width
                sheet: root
                label: Lang.get("employee_last_name", Lang.language)
                value: root.sheetModel ? root.sheetModel.lastName : ""
                onChanged: t => root.sheetModel.lastName = t
            }
            TextTile {
                objectName: "phoneTile"
                width: parent.width
                sheet: root
                label: Lang.get("phone_number", Lang.language)
                inputType: Qt.ImhDigitsOnly
                maskFunction: t => root.sheetModel.phoneMask(t)
                value: root.sheetModel ? root.sheetModel.phone : ""
                onChanged: t => root.sheetModel.phone = t
            }
            TextTile {
                objectName: "regNoTile"
                width: parent.width
                sheet: root
                label: Lang.get("register", Lang.language)
                value: root.sheetModel ? root.sheetModel.regNo : ""
                onChanged: t => root.sheetModel.regNo = t
            }
            Item { width: 1; height: 8 }
            NextButton {
                objectName: "employeeSaveButton"
                width: parent.width
                title: Lang.get("save", Lang.language)
                isActive: root.sheetModel && root.sheetModel.isActive
                onTapped: root.sheetModel.save()
            }
        }
    }
}
