import QtQuick
import Vurn.Ordering

// A product's ingredient chips in list order: stacked with 4 px between them, or side by side.
Item {
    id: root

    property var ingreds: []
    property bool horizontal: false

    implicitWidth: horizontal ? row.implicitWidth : column.implicitWidth
    implicitHeight: horizontal ? row.implicitHeight : column.implicitHeight
    visible: (ingreds || []).length > 0

    Column {
        id: column
        visible: !root.horizontal
        spacing: 4
        Repeater {
            model: root.horizontal ? [] : root.ingreds
            delegate: ProductIngredChip {}
        }
    }
    Row {
        id: row
        visible: root.horizontal
        spacing: 4
        Repeater {
            model: root.horizontal ? root.ingreds : []
            delegate: ProductIngredChip {}
        }
    }
}
