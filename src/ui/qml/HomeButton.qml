import QtQuick
import Vurn.Ui
import QtQuick.Templates as T
import QtQuick.Controls.Material.impl as MaterialImpl

// A large tile of the kiosk's home screen: a picture over an upper-case white title.
T.AbstractButton {
    id: root

    property string picture
    property string title
    property real tileHeight: 160
    property real tileWidth: 160

    signal tapped()

    readonly property real pictureSize: KitMetrics.dynamicSize1(Window.width, Window.height, 45)

    padding: 0
    implicitWidth: tileWidth
    implicitHeight: tileHeight
    onClicked: root.tapped()

    // The tile's colour is opaque, so its elevation shadows (Material's elevation 4, as its
    // ElevationEffect draws them) are drawn straight beneath it instead of through an effect
    // layer, which costs two textures and two render passes a tile.
    background: Rectangle {
        radius: 8
        color: Theme.onSecondary

        MaterialImpl.BoxShadow {
            z: -1
            offsetY: 2
            blurRadius: 4
            spreadRadius: -1
            color: Qt.rgba(0, 0, 0, 0.2)
            source: parent
        }
        MaterialImpl.BoxShadow {
            z: -1
            offsetY: 4
            blurRadius: 5
            spreadRadius: 0
            color: Qt.rgba(0, 0, 0, 0.14)
            source: parent
        }
        MaterialImpl.BoxShadow {
            z: -1
            offsetY: 1
            blurRadius: 10
            spreadRadius: 0
            color: Qt.rgba(0, 0, 0, 0.12)
            source: parent
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.12)
            visible: root.pressed
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 8
            SvgIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                source: root.picture
                size: root.pictureSize
                color: "white"
            }
            MyText {
                width: parent.width
                text: root.title.toUpperCase()
                color: "white"
                fontWeight: 600
                fontSize: KitMetrics.dynamicSize1(root.Window.width, root.Window.height, 14)
                lineHeightPx: fontSize * 1.3
                letterSpacing: 0.75
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
