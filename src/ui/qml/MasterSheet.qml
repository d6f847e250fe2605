import QtQuick
import Vurn.Ui

// The restaurant sheet: one row per restaurant with the radio mark on the current one; a tap
// closes it with the row's index.
ListSheet {
    id: root
    objectName: "masterSheet"

    // {id, name, active} per restaurant, in order.
    property var rows: []

    title: "MASTER"
    rowHeight: 64
    rowsCount: rows.length
    top: 80
    cap: 0.95
    model: rows
    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "masterRow_" + index
        width: ListView.view.width
        tileWidth: 0
        leadingType: "none"
        title: modelData.name
        trailingWidth: 24
        trailing: Component { RadioIcon { isSelected: modelData.active } }
        onTapped: root.finish(String(index))
    }
}
