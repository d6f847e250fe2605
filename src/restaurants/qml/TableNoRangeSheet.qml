import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The number-range sheet: a start and an end field side by side (a text "0" opens empty); save
// closes with "start:end" once both are whole numbers with 1 <= start <= end, and otherwise
// shows what is wrong under the field it concerns.
TextSheetFrame {
    id: root
    objectName: "tableNoRangeSheet"

    property string start
    property string end
    readonly property alias entry: rangeEntry

    canSave: true
    buttonText: Lang.get("save", Lang.language).toUpperCase()
    onSaveTapped: {
        const answer = rangeEntry.save()
        if (answer !== "")
            root.finish(answer)
    }
    onOpened: {
        startField.forceActiveFocus()
        endField.forceActiveFocus()
    }

    RangeEntry {
        id: rangeEntry
        Component.onCompleted: open(root.start, root.end)
    }

    component RangeColumn: Column {
        id: column
        property string key
        property string label
        property string error
        property string text
        property alias field: input
        signal edited(string text)
        spacing: 6
        MyText {
            width: column.width
            text: column.label
            fontSize: 14
            color: Theme.outline
        }
        MyTextField {
            id: input
            objectName: column.key
            width: column.width
            hintText: "0"
            maxLength: 4
            keyboardType: Qt.ImhDigitsOnly
            text: column.text
            onTextEdited: column.edited(input.text)
            suffixIcon: Component {
                MyIconButton {
                    objectName: column.key + "Clear"
                    icon.source: Icons.closeCircle
                    icon.width: 20
                    iconPadding: 10
                    onTapped: {
                        input.text = ""
                        column.edited("")
                        input.forceActiveFocus()
                    }
                }
            }
        }
        MyText {
            objectName: column.key + "Error"
            visible: column.error !== ""
            width: column.width
            text: column.error
            fontSize: 12
            color: Theme.error
            wrapMode: Text.Wrap
        }
    }

    Row {
        width: parent.width
        spacing: 16

        RangeColumn {
            id: startColumn
            key: "tableNoRangeModalStart"
            width: (parent.width - 16) / 2
            label: Lang.get("start", Lang.language)
            error: rangeEntry.startError
            text: rangeEntry.startText
            onEdited: t => rangeEntry.startText = t
        }
        RangeColumn {
            id: endColumn
            key: "tableNoRangeModalEnd"
            width: (parent.width - 16) / 2
            label: Lang.get("end", Lang.language)
            error: rangeEntry.endError
            text: rangeEntry.endText
            onEdited: t => rangeEntry.endText = t
        }
    }

    property alias startField: startColumn.field
    property alias endField: endColumn.field
}
