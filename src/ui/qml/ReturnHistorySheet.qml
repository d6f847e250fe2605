import QtQuick
import Vurn.Ui

// The returned lines of an order, oldest first: the product, when it was returned and, at the
// end, how many for how much. Sized for eight rows whatever the number of lines; rows only show.
ListSheet {
    id: root
    objectName: "returnHistorySheet"

    property var rows: []

    title: "Буцаалт хийсэн түүх"
    fullWidth: true
    rowHeight: 60
    rowsCount: 8
    top: 70
    bottom: 0
    cap: 0.9
    sideMargin: SheetMetrics.listSideMargin(root.windowWidth)
    model: rows
    delegate: DefaultTile {
        required property var modelData
        required property int index
        objectName: "returnRow_" + index
        width: ListView.view.width
        tileWidth: ReturnHistory.rowWidth(root.windowWidth)
        leadingType: "none"
        title: modelData.title
        subTitle: modelData.subTitle
        trailingWidth: 150
        trailing: Component {
            MyText {
                objectName: "returnRowEnd"
                text: modelData.trailing
                fontWeight: 400
                fontSize: 16
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                maxLines: 1
            }
        }
    }
}
