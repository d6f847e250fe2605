import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// The frame of a bottom sheet on the overlay host: it rises from the window's foot, on a panel in
// the theme's background colour with rounded top corners. `share` is the part of the window's
// height that it takes; 0 keeps the content's height.
// A sheet spans the window when fullWidth is set, otherwise it is at most 640 wide.
OverlayPopup {
    id: root

    property bool fullWidth: false
    property real share: 0
    // Draw no panel (a sheet that draws its own).
    property bool transparentPanel: false
    readonly property real windowHeight: parent ? parent.height : 0
    // The side margin of the sheet's rows: 16, or what centres a 600-wide column in a sheet wider
    // than that. It follows the sheet's own width, which is narrower than the window's unless
    // the sheet spans it.
    readonly property real columnMargin: SheetMetrics.listSideMargin(width)
    // A draggable sheet follows a SheetDragHandler in its header: it shrinks down to two thirds
    // of its size, and pulled further down it closes with no answer. dragShrink is how far a drag
    // has shrunk it, dragDrop how far below its foot it has pulled it.
    property bool draggable: false
    property real dragShrink: 0
    property real dragDrop: 0
    property bool dragging: false
    readonly property real fullHeight: share * windowHeight
    // The smallest share a drag leaves it; two thirds of the share unless the sheet says.
    property real minShare: SheetMetrics.minModalSize(share)
    readonly property real minHeight: minShare * windowHeight

    // Follows a drag that has moved `distance` down from where it started.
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

    anchors.centerIn: undefined
    width: SheetMetrics.sheetWidth(windowWidth, fullWidth)
    height: share > 0 ? share * windowHeight - dragShrink : implicitHeight
    x: ((parent ? parent.width : 0) - width) / 2
    // The rise on opening moves `slide`, never y itself, so y keeps following the sheet's
    // height when the content sizes it after opening.
    property real slide: 0
    y: windowHeight - height + dragDrop + slide

    Behavior on dragDrop { enabled: !root.dragging; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

    background: Item {
        visible: !root.transparentPanel
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.background
        }
        // Square bottom corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(16, parent.height)
            color: Theme.background
        }
    }

    enter: Transition {
        NumberAnimation { property: "slide"; from: root.windowHeight; to: 0; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "slide"; to: root.windowHeight; duration: 150; easing.type: Easing.InCubic }
    }
}
