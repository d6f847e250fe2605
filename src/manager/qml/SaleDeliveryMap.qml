import QtQuick
import Vurn.Core
import Vurn.Ui

// The delivery point of an order on a small map at zoom 15, with one marker. The map takes no
// gestures: the frame around it opens the web map search on a tap.
Item {
    id: root
    objectName: "deliveryLocation"

    property real latitude: 0
    property real longitude: 0
    property string attribution

    TileMap {
        objectName: "deliveryMap"
        anchors.fill: parent
        enabled: false
        initialLatitude: root.latitude
        initialLongitude: root.longitude
        initialZoom: 15
    }

    SvgIcon {
        objectName: "deliveryMarker"
        x: (root.width - size) / 2
        y: root.height / 2 - size
        size: 36
        source: Icons.locationPin
        color: Theme.orange
    }

    MyText {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 4
        text: root.attribution
        fontSize: 10
        lineHeightPx: 12
        color: "#333333"
    }
}
