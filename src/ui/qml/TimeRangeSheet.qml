import QtQuick
import Vurn.Ui
import Vurn.Core

// The opening and closing time sheet: two time fields side by side and "save", which answers
// "open---close".
BottomSheet {
    id: root
    objectName: "timeRangeSheet"

    property string title
    property string openInitial
    property string closeInitial

    focus: true
    // The opening time takes the focus first.
    onOpened: {
        openTime.field.forceActiveFocus()
    }

    TimeRangeForm {
        id: form
        onFinished: answer => root.finish(answer)
    }

    Component.onCompleted: {
        form.openInitial = root.openInitial
        form.closeInitial = root.closeInitial
        form.openText = root.openInitial
        form.closeText = root.closeInitial
    }

    contentItem: Column {
        spacing: 16
        bottomPadding: 24

        ModalAppBar {
            title: root.title
        }
        Row {
            id: fields
            x: 16
            spacing: 16
            readonly property real fieldWidth: (root.width - 48) / 2
            TimeField {
                id: openTime
                objectName: "openTime"
                width: fields.fieldWidth
                label: Lang.get("open_hour", Lang.language)
                value: form.openText
                onEdited: text => form.openText = text
            }
            TimeField {
                objectName: "closeTime"
                width: fields.fieldWidth
                label: Lang.get("close_hour", Lang.language)
                value: form.closeText
                onEdited: text => form.closeText = text
            }
        }
        NextButton {
            objectName: "timeRangeSave"
            x: 16
            width: root.width - 32
            title: Lang.get("save", Lang.language)
            onTapped: form.save()
        }
    }
}
