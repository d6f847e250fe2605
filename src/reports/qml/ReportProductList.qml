import QtQuick
import Vurn.Core
import Vurn.Ui

// The dashboard's titled list of products: name, restaurant and branch, quantity. An empty list
// shows nothing.
Column {
    id: root
    objectName: "reportProductList"

    property string title
    // A list model of ReportListRow rows.
    property var rows: null
    readonly property int rowCount: root.rows ? root.rows.count : 0

    topPadding: 8
    spacing: 0

    MyText {
        objectName: "listTitle"
        visible: root.rowCount > 0
        leftPadding: 24
        bottomPadding: 8
        width: root.width
        text: root.title.toUpperCase()
        fontWeight: 500
        fontSize: 12
        lineHeightPx: 16
        color: Theme.outlineVariant
    }

    Rectangle {
        visible: root.rowCount > 0
        x: 16
        width: root.width - 32
        height: rowsColumn.height
        radius: 8
        color: Theme.onBackground

        // Every row is laid out in the page's scrolling column: the list itself does not scroll.
        ListView {
            id: rowsColumn
            objectName: "listRows"
            width: parent.width
            height: contentHeight
            interactive: false
            model: root.rows
            delegate: DefaultTile {
                id: row
                required property var record
                required property int index
                objectName: "productRow_" + row.index
                width: rowsColumn.width
                tileWidth: rowsColumn.width
                horizontalInset: 0
                marginBottom: 0
                hasBackgroundColor: false
                title: row.record.title
                subTitle: row.record.subTitle
                trailingWidth: 120
                trailing: Component { TileTrailingText { text: row.record.value } }
                showDivider: !row.record.last
            }
        }
    }
}
