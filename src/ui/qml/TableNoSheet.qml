import QtQuick
import Vurn.Ui

// The table-number sheet: a number of at most two digits and save, which hands the number back
// or changes the order's table on the service and closes with "refresh".
TextSheetFrame {
    id: root
    objectName: "tableNoSheet"

    property string tableNo
    property string orderId
    property bool changeTable: false
    property bool onlyReturn: false

    title: "Ширээний дугаар"
    canSave: entry.canSave && !entry.busy
    onSaveTapped: entry.save()
    onOpened: {
        row.field.forceActiveFocus()
        row.field.cursorPosition = row.field.text.length
    }

    TableNoEntry {
        id: entry
        orderId: root.orderId
        changeTable: root.changeTable
        onlyReturn: root.onlyReturn
        Component.onCompleted: open(root.tableNo)
        onFinished: answer => root.finish(answer)
    }

    CalculatorTextField {
        id: row
        objectName: "tableNoRow"
        width: parent.width
        label: "Ширээний дугаар"
        hintText: ""
        text: root.tableNo
        field.objectName: "tableNoField"
        field.maxLength: 2
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,2}/ }
        onChanged: typed => {
            const kept = entry.edited(typed)
            if (kept !== row.field.text)
                row.field.text = kept
        }
    }
}
