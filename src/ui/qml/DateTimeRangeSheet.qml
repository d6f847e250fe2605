import QtQuick
import Vurn.Ui
import Vurn.Core

// The time registration sheet: the start and end dates (picked together in the range dialog),
// the start and end times, and "Бүртгэх", which answers "date time---date time".
BottomSheet {
    id: root
    objectName: "dateTimeRangeSheet"
    focus: true

    DateTimeRangeForm {
        id: form
        onFinished: answer => root.finish(answer)
        onEndTimeFocusWanted: endTime.field.forceActiveFocus()
    }

    component DateField: Column {
        id: dateField
        property string label
        property string value
        spacing: 6
        MyText {
            text: dateField.label
            fontSize: 14
            fontWeight: 500
        }
        MyTextField {
            objectName: dateField.objectName + "Input"
            width: dateField.width
            text: dateField.value
            readOnly: true
            hintText: "0001-01-01"
            fillColor: Theme.onBackground
            suffixIcon: Component {
                Item {
                    width: 36
                    height: 36
                    SvgIcon { anchors.centerIn: parent; source: Icons.calendar; size: 20 }
                }
            }
            MouseArea {
                objectName: dateField.objectName + "Tap"
                anchors.fill: parent
                onClicked: form.pickDates()
            }
        }
    }

    contentItem: Column {
        spacing: 16
        bottomPadding: 24

        ModalAppBar {
            title: "Цаг бүртгэл"
        }
        Row {
            id: dates
            x: 16
            spacing: 16
            readonly property real fieldWidth: (root.width - 48) / 2
            DateField {
                objectName: "startDate"
                width: dates.fieldWidth
                label: "Эхлэх огноо"
                value: form.startDate
            }
            DateField {
                objectName: "endDate"
                width: dates.fieldWidth
                label: "Төгсөх огноо"
                value: form.endDate
            }
        }
        Row {
            x: 16
            spacing: 16
            TimeField {
                id: startTime
                objectName: "startTime"
                width: dates.fieldWidth
                label: "Эхлэх цаг"
                value: form.startTime
                onEdited: text => form.startTime = text
                onFocusLost: form.completeStartTime()
            }
            TimeField {
                id: endTime
                objectName: "endTime"
                width: dates.fieldWidth
                label: "Төгсөх цаг"
                value: form.endTime
                onEdited: text => form.endTime = text
                onFocusLost: form.completeEndTime()
            }
        }
        NextButton {
            id: register
            objectName: "dateTimeRegister"
            x: 16
            width: root.width - 32
            title: "Бүртгэх"
            onTapped: {
                // The time field being typed in gives up the focus, and so is completed, first.
                register.forceActiveFocus()
                form.save()
            }
        }
    }
}
