import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl as MaterialImpl
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// Where a branch is: the map fills the page with a fixed pin whose tip marks its centre; the
// owner moves the map under the pin and confirms with the check mark. The page closes with
// {latitude, longitude} on confirm, with null by the back button. The button at the bottom
// right moves the map to the device's own position. MapPickerModel decides.
Page {
    id: root
    objectName: "mapPickerScreen"

    // The initial position (the branch's).
    property double latitude: 0
    property double longitude: 0
    property var result: null
    signal closed(var result)

    readonly property alias model: picker
    readonly property alias map: tileMap

    function confirm() {
        root.result = picker.chosenPoint()
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    MapPickerModel {
        id: picker
        onSnackRequested: (text, durationMs) => snack.show(text, durationMs)
    }

    Component.onCompleted: picker.open(root.latitude, root.longitude)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "mapPickerAppBar"
        title: Lang.get("select_location", Lang.language)
        actions: [
            MyIconButton {
                objectName: "mapPickerConfirm"
                icon.source: Icons.check
                icon.width: 28
                icon.color: Theme.outline.a > 0 ? Theme.outline : Theme.onBackground
                onTapped: root.confirm()
            }
        ]
    }

    TileMap {
        id: tileMap
        objectName: "mapPickerMap"
        anchors.fill: parent
        initialLatitude: root.latitude
        initialLongitude: root.longitude
        initialZoom: picker.initialZoom
        onReady: controller => picker.onMapCreated(controller)
        onCameraMoved: (latitude, longitude) => picker.onCameraMove(latitude, longitude)

        PinchHandler {
            id: pinch
            target: null
            property real startZoom: 0
            onActiveChanged: if (active) startZoom = tileMap.zoom
            onActiveScaleChanged: if (active && activeScale > 0) tileMap.zoomAround(startZoom + Math.log2(activeScale), centroid.position)
        }
    }

    MyText {
        objectName: "mapAttribution"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 4
        text: picker.attribution
        fontSize: 10
        lineHeightPx: 14
        maxLines: 1
        color: "#5F5F5F"
        visible: text !== ""
    }

    SvgIcon {
        id: pin
        objectName: "mapPickerPin"
        source: Icons.locationPin
        size: 50
        color: "#FFD32F2F"
        // Raised by 50: the tip of the pin is the map's centre.
        x: tileMap.x + (tileMap.width - width) / 2
        y: tileMap.y + (tileMap.height - height) / 2 - 50 / 2
    }

    AbstractButton {
        id: locate
        objectName: "mapPickerLocate"
        width: 56
        height: 56
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 20
        anchors.bottomMargin: 30
        onClicked: picker.getCurrentLocation()

        background: Rectangle {
            radius: 16
            color: Theme.onBackground
            layer.enabled: true
            layer.effect: MaterialImpl.ElevationEffect { elevation: locate.pressed ? 12 : 6 }
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: locate.pressed ? Qt.rgba(0, 0, 0, 0.12) : "transparent"
            }
        }
        contentItem: Item {
            SvgIcon {
                anchors.centerIn: parent
                source: Icons.myLocation
                size: 24
                color: Theme.outline
            }
        }
    }

    SnackBar {
        id: snack
        objectName: "mapPickerSnack"
    }
}
