import QtQuick
import QtQuick.Controls
import Vurn.Ui

// Pull to refresh for any Flickable (ListView, GridView, Flickable): drag the content down past
// the threshold and let go, and `refresh` is asked for. Place it over the flickable, e.g.
//
//     ListView { id: list; boundsBehavior: Flickable.DragOverBounds; flickableDirection: Flickable.VerticalFlick }
//     PullToRefresh { flickable: list; refreshing: model.loading; onRefresh: model.reload() }
//
// `flickableDirection: Flickable.VerticalFlick` lets an empty or short list be pulled too. While
// `refreshing` is true the spinner stays and a new pull asks for nothing.
Item {
    id: root

    property Flickable flickable: null
    property bool refreshing: false
    // How far the content must be pulled past its top, in pixels, before letting go refreshes.
    property real threshold: 72
    signal refresh()

    // How far the content is pulled down past its top right now.
    readonly property real pull: flickable ? Math.max(0, -flickable.verticalOvershoot) : 0
    readonly property bool armed: pull >= threshold && !refreshing

    x: flickable ? flickable.x : 0
    y: flickable ? flickable.y : 0
    width: flickable ? flickable.width : 0
    height: 56
    z: 10

    Connections {
        target: root.flickable
        function onDraggingChanged() {
            if (!root.flickable.dragging && root.armed)
                root.refresh()
        }
    }

    Rectangle {
        objectName: "pullIndicator"
        width: 40
        height: 40
        radius: 20
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.refreshing ? 8 : Math.min(root.pull, root.threshold) - height
        visible: root.refreshing || root.pull > 0
        color: Theme.surface
        border.color: Theme.outline
        border.width: 1
        opacity: root.refreshing ? 1 : Math.min(1, root.pull / root.threshold)

        Spinner {
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: root.refreshing
        }
        SvgIcon {
            anchors.centerIn: parent
            size: 22
            visible: !root.refreshing
            source: Icons.refresh
            color: root.armed ? Theme.primary : Theme.outline
            rotation: 360 * Math.min(1, root.pull / root.threshold)
        }
    }
}
