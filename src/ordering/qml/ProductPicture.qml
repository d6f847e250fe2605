import QtQuick
import Qt5Compat.GraphicalEffects
import Vurn.Ui
import Vurn.Ordering

// A product's picture from the network, covering its area and clipped to the given corners.
// While it loads, and when it cannot be loaded, the kit's picture placeholder shows instead.
Item {
    id: root

    property string source
    property real radius: 0
    // Which corners follow the radius.
    property bool roundTop: true
    property bool roundBottom: true
    property int fillMode: Image.PreserveAspectCrop
    readonly property bool ready: image.status === Image.Ready

    Rectangle {
        id: placeholder
        objectName: "picturePlaceholder"
        anchors.fill: parent
        visible: !root.ready
        color: "#EEF1F4"
        radius: root.radius

        SvgIcon {
            anchors.centerIn: parent
            size: Math.max(16, Math.min(48, Math.min(parent.width, parent.height) * 0.3))
            source: "qrc:/icons/gallery.svg"
            color: Qt.rgba(0, 0.22, 0.3, 0.35)
        }
    }

    Image {
        id: image
        objectName: "productPicture"
        anchors.fill: parent
        visible: root.ready
        source: root.source
        fillMode: root.fillMode
        asynchronous: true
        smooth: true
        sourceSize.width: Math.max(1, Math.ceil(width * SvgAssets.pixelRatio))
        layer.enabled: root.radius > 0
        layer.effect: OpacityMask {
            maskSource: Item {
                width: image.width
                height: image.height
                Rectangle {
                    anchors.fill: parent
                    radius: root.radius
                }
                // Square corners where the picture meets the rest of the card.
                Rectangle {
                    visible: !root.roundTop
                    width: parent.width
                    height: Math.min(parent.height, root.radius)
                }
                Rectangle {
                    visible: !root.roundBottom
                    y: parent.height - height
                    width: parent.width
                    height: Math.min(parent.height, root.radius)
                }
            }
        }
    }
}
