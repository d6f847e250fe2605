import QtQuick
import Vurn.Core
import Vurn.Ui

// The dashboard's titled list of products: name, restaurant and branch, quantity. An empty list
// shows nothing.
Column {
    id: root
    objectName: "reportProductList"

    property string title
    // ReportListRow values.
    property var rows: []

    topPadding: 8
    spacing: 0

    MyText {
        objectName: "listTitle"
        visible: root.rows.length > 0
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
        visible: root.rows.length > 0
        x: 16
        width: root.width - 32
        height: rowsColumn.height
        radius: 8
        color: Theme.onBackground

        Column {
            id: rowsColumn
            width: parent.width
            Repeater {
                objectName: "listRows"
                model: root.rows
                delegate: DefaultTile {
                    required property var modelData
                    required property int index
                    objectName: "productRow_" + index
                    width: rowsColumn.width
                    tileWidth: rowsColumn.width
                    horizontalInset: 0
                    marginBottom: 0
                    hasBackgroundColor: false
                    title: modelData.title
                    subTitle: modelData.subTitle
                    trailingWidth: 120
                    trailing: Component { TileTrailingText { text: modelData.value } }
                    showDivider: !modelData.last
                }
            }
        }
    }
}
