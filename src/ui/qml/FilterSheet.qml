import QtQuick
import Vurn.Ui
import Vurn.Core

// The sheet of every filter list (FilterSheets): translated rows with the radio mark on the
// current one; a tap closes it with the row's index. A list sheet is sized by the list-sheet rule
// and lays its rows in a centred column; a compact one takes its rows' natural height.
BottomSheet {
    id: root

    // FilterSheets.Kind and the index marked as current.
    property int kind: 0
    property int current: -1

    readonly property var frame: FilterSheets.sheet(kind)
    readonly property var rows: { Lang.language; return FilterSheets.rows(root.kind, root.current) }
    readonly property bool compact: frame.compact

    objectName: frame.name
    fullWidth: frame.fullWidth
    // The list sheets can be dragged; the compact sale sheet cannot.
    draggable: !compact
    share: compact ? 0 : SheetMetrics.modalSize(frame.rowHeight, rows.length, frame.top, frame.bottom, frame.cap,
                                                windowHeight)

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: root.compact ? list.y + list.contentHeight + 48 : 0

        ModalAppBar {
            id: appBar
            width: parent.width
            title: root.frame.title
            showTitle: root.frame.showTitle

            SheetDragHandler { sheet: root }
        }

        ListView {
            id: list
            objectName: "filterList"
            readonly property real sideMargin: root.compact ? 16 : SheetMetrics.listSideMargin(root.windowWidth)
            x: sideMargin
            y: root.compact ? appBar.height + 8 : root.frame.top
            width: parent.width - 2 * sideMargin
            height: root.compact ? contentHeight : parent.height - y - root.frame.bottom
            clip: !root.compact
            interactive: !root.compact
            boundsBehavior: Flickable.StopAtBounds
            model: root.rows
            footer: Item { width: 1; height: root.compact ? 0 : 16 }
            delegate: DefaultTile {
                required property var modelData
                required property int index
                objectName: "filterRow_" + index
                width: ListView.view.width
                tileWidth: FilterSheets.rowWidth(root.kind, root.windowWidth)
                leadingType: modelData.icon !== "" ? "icon" : "none"
                leadingIcon: modelData.icon
                title: modelData.title
                trailingWidth: 24
                trailing: Component { RadioIcon { isSelected: modelData.active } }
                onTapped: root.finish(String(index))
            }
        }
    }
}
