import QtQuick
import Vurn.Ui
import Vurn.Core

// The sales workbook period sheet: a row for the start and one for the end, each opening the day
// dialog on its date, and "done", which answers the period.
BottomSheet {
    id: root
    objectName: "periodSheet"
    focus: true

    fullWidth: true
    transparentPanel: true

    PeriodForm {
        id: form
        onFinished: answer => root.finish(answer)
    }

    component PeriodRow: DefaultTile {
        id: row
        property string date
        width: rows.width
        tileWidth: rows.width + 32
        leadingType: "icon"
        leadingIcon: Icons.calendar
        leadingSize: 48
        showTrailingIcon: true
        trailingWidth: 110
        trailing: Component {
            TileTrailingText {
                objectName: "periodDate"
                width: 110
                text: row.date
            }
        }
    }

    contentItem: Item {
        implicitHeight: column.implicitHeight
        Rectangle {
            objectName: "periodPanel"
            anchors.fill: parent
            radius: 16
            // The theme's background, followed live: the sheet stays readable after a theme switch.
            color: Theme.background
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 16
                color: parent.color
            }
        }
        Column {
            id: column
            width: parent.width
            spacing: 8
            bottomPadding: 24

            ModalAppBar {
                title: "Борлуулалт татах"
            }
            Column {
                id: rows
                x: SheetMetrics.listSideMargin(root.width)
                width: root.width - 2 * x
                PeriodRow {
                    objectName: "periodStart"
                    title: Lang.get("start_date", Lang.language)
                    date: form.startText
                    onTapped: form.edit(0)
                }
                PeriodRow {
                    objectName: "periodEnd"
                    title: Lang.get("end_date", Lang.language)
                    date: form.endText
                    onTapped: form.edit(1)
                }
            }
            NextButton {
                objectName: "periodDone"
                x: rows.x
                width: rows.width
                title: Lang.get("done", Lang.language)
                backgroundColor: Theme.orange
                onTapped: form.done()
            }
        }
    }
}
