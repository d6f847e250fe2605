import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Ordering

// The menu's product area: the cards of the selected category, under the pull-to-refresh
// indicator. Pulling it down (also when its content does not fill it) loads the menu again.
Item {
    id: root

    required property MenuWidgetModel model
    // Only the shown arrangement's area holds cards.
    property bool active: true

    ProductCardGrid {
        id: grid
        objectName: "productGrid"
        anchors.fill: parent
        visible: root.active
        grid: root.model.cards
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -72) root.model.refreshData()
    }

    BusyIndicator {
        objectName: "menuRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        width: 40
        height: 40
        running: root.model.busy || grid.contentY < -24
        visible: running
    }
}
