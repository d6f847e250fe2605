import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui

// The VAT page: a title over an empty area that can be pulled to refresh. Once the first frame
// is drawn it refreshes by itself; a refresh loads nothing and ends at once.
Page {
    id: root
    objectName: "vatSettings"

    property bool refreshing: false

    function refresh() {
        root.refreshing = true
        endRefresh.restart()
    }

    // The indicator shows for a moment, so that a refresh can be seen.
    Timer {
        id: endRefresh
        interval: 300
        onTriggered: root.refreshing = false
    }

    Component.onCompleted: Qt.callLater(root.refresh)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "vatSettingsAppBar"
        title: Lang.get("vat_settings", Lang.language).toUpperCase()
    }

    Flickable {
        id: flick
        objectName: "vatSettingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: height + 1
        boundsBehavior: Flickable.DragOverBounds
        readonly property bool pulled: contentY < -72
        onDraggingChanged: if (!dragging && pulled) root.refresh()

        BusyIndicator {
            objectName: "refreshIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            width: 36
            height: 36
            running: root.refreshing || flick.pulled
            visible: running
        }
    }
}
