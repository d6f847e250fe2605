import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Devices

// The kitchen grid: the order cards of a grid model (ChefWidgetModel or AllChefOrdersModel) at
// the places it computed, in a scrolling area that always scrolls; pulling it down past its top
// reloads the list.
Flickable {
    id: root
    objectName: "chefGrid"

    required property var grid
    property bool speaker: false
    // Room under the last cards for what floats over the grid's foot (the state button).
    property real footerReserve: 0

    contentWidth: width
    contentHeight: Math.max(height + 1, grid.contentHeight + footerReserve)
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    onWidthChanged: grid.width = width
    Component.onCompleted: grid.width = width
    onDragEnded: if (contentY < -80) grid.refresh()

    BusyIndicator {
        objectName: "chefGridRefresh"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8 - root.contentY
        width: 36
        height: 36
        running: root.grid.busy
        visible: running
    }

    // The tiles that reach into the view and a screen's height around it: a busy kitchen's
    // hundreds of orders make cards only near what is shown.
    TileBand {
        id: band
        objectName: "chefGridBand"
        source: root.grid.tiles
        top: root.contentY
        bottom: root.contentY + root.height
        margin: Math.max(root.height, 400)
    }

    // One card per tile of the band, at the place the model computed. The rows change one by
    // one, so a push makes and removes only the cards of orders that came or went; a card whose
    // order stays keeps living (and a dialog it opened with it).
    Repeater {
        objectName: "chefGridTiles"
        model: band
        delegate: ChefOrderWidget {
            required property var order
            required property real tileX
            required property real tileY
            required property real tileWidth
            required property real tileHeight
            required property int tileIndex
            objectName: "chefTile_" + tileIndex
            x: tileX
            y: tileY
            width: tileWidth
            height: tileHeight
            cardOrder: order
            status: root.grid.status
            speaker: root.speaker
            onRefreshRequested: root.grid.refresh()
        }
    }
}
