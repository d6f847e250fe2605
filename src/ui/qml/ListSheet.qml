import QtQuick
import Vurn.Ui

// A list sheet: sized by the list-sheet rule (rows of rowHeight, header `top`, foot `bottom`,
// at most `cap` of the height), the header at the top and the list from `top` to the foot.
BottomSheet {
    id: root

    property string title
    property real rowHeight: 60
    property int rowsCount: 0
    property real top: 76
    property real bottom: 0
    property real cap: 0.9
    property real sideMargin: 16
    property alias model: list.model
    property alias delegate: list.delegate
    property alias list: list
    property alias header: appBar

    // A list sheet can be dragged by its header down to two thirds of its size; pulled further
    // down it closes with no answer.
    property bool draggable: true
    readonly property real fullHeight: share * windowHeight
    readonly property real minHeight: SheetMetrics.minModalSize(share) * windowHeight

    share: SheetMetrics.modalSize(rowHeight, rowsCount, top, bottom, cap, windowHeight)

    // Follows a drag of the header that has moved `distance` down from where it started.
    function dragTo(distance) {
        const most = Math.max(0, root.fullHeight - root.minHeight)
        root.dragShrink = Math.min(Math.max(0, distance), most)
        root.dragDrop = Math.max(0, distance - most)
    }
    // A drag that ends pulled well below the smallest size dismisses the sheet.
    function dragEnded() {
        if (root.dragDrop > Math.min(80, root.minHeight / 4))
            root.finish("")
        else
            root.dragDrop = 0
    }

    contentItem: Item {
        ModalAppBar {
            id: appBar
            width: parent.width
            title: root.title

            DragHandler {
                id: headerDrag
                objectName: "sheetDrag"
                enabled: root.draggable
                target: null
                xAxis.enabled: false
                property real startShrink: 0
                onActiveChanged: {
                    root.dragging = active
                    if (active)
                        startShrink = root.dragShrink
                    else
                        root.dragEnded()
                }
                onTranslationChanged: if (active) root.dragTo(startShrink + translation.y)
            }
        }
        ListView {
            id: list
            objectName: "sheetList"
            x: root.sideMargin
            y: root.top
            width: parent.width - 2 * root.sideMargin
            height: parent.height - root.top - root.bottom
            clip: true
            spacing: 0
            boundsBehavior: Flickable.StopAtBounds
            footer: Item { width: 1; height: 16 }
        }
    }
}
