import QtQuick
import Vurn.Core
import Vurn.Ui

// The bank chooser: one row per bank with its radio mark; a tap closes the sheet with the row's
// index.
ListSheet {
    id: root
    objectName: "banksSheet"

    // {"name", "chosen"} per bank.
    property var rows: []

    title: Lang.get("banks", Lang.language)
    fullWidth: true
    rowHeight: 60
    rowsCount: root.rows.length
    top: 76
    bottom: 0
    cap: 0.95
    model: root.rows
    list.objectName: "banksList"

    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "bankRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        title: modelData.name
        titlePaddingTop: 14
        titlePaddingBottom: 14
        trailingWidth: 40
        trailing: Component {
            Item {
                width: 40
                height: 24
                RadioIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    isSelected: modelData.chosen
                }
            }
        }
        onTapped: root.finish(String(index))
    }
}
