import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The employee sheet (IEmployeeSheetModel): name, phone and level; the button stores the
// employee and the sheet closes with it. It rises with the keyboard.
BottomSheet {
    id: root
    objectName: "iEmployeeSheet"

    required property IEmployeeSheetModel sheetModel

    Connections {
        target: root.sheetModel
        function onFinished(answer) { root.finish(answer) }
    }

    contentItem: Column {
        spacing: 12
        bottomPadding: 16 + Qt.inputMethod.keyboardRectangle.height

        ModalAppBar {
            width: parent.width
            title: Lang.get(root.sheetModel.isEdit ? "inventory_update_employee" : "inventory_add_employee", Lang.language).toUpperCase()
        }
        InventoryTextField {
            id: nameField
            objectName: "employeeName"
            x: 16
            width: parent.width - 32
            label: Lang.get("inventory_name", Lang.language)
            initialText: root.sheetModel.name
        }
        InventoryTextField {
            id: phoneField
            objectName: "employeePhone"
            x: 16
            width: parent.width - 32
            label: Lang.get("inventory_phone", Lang.language)
            isNumber: true
            initialText: root.sheetModel.phone
        }
        CustomDropdownField {
            objectName: "employeePermission"
            x: 16
            width: parent.width - 32
            label: Lang.get("inventory_permission", Lang.language)
            values: InventoryControls.permissionNames()
            currentIndex: root.sheetModel.permission
            enabledField: root.sheetModel.permissionEnabled
            onValueChosen: index => root.sheetModel.choosePermission(index)
        }
        NextButton {
            objectName: "employeeStore"
            x: 16
            width: parent.width - 32
            title: Lang.get(root.sheetModel.isEdit ? "inventory_update" : "inventory_store", Lang.language)
            onTapped: {
                nameField.field.focus = false
                phoneField.field.focus = false
                root.sheetModel.store(nameField.text, phoneField.text)
            }
        }
    }
}
