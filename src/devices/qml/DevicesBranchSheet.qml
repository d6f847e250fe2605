import QtQuick
import Vurn.Core
import Vurn.Ui

// The device list's branch filter: a row that clears the filter and one row per branch; a tap
// answers ("clear", or the branch's id).
ListSheet {
    id: root
    objectName: "devicesBranchSheet"

    property var rows: []

    title: Lang.get("branch", Lang.language)
    rowHeight: 60
    rowsCount: rows.length + 1
    top: 76
    cap: 0.9
    sideMargin: root.columnMargin
    model: [{id: "clear", name: Lang.get("all", Lang.language)}].concat(root.rows)

    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "branchFilterRow_" + index
        width: ListView.view.width
        title: modelData.name
        onTapped: root.finish(modelData.id)
    }
}
