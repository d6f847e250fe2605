import QtQuick
import Vurn.Ui

// An SVG picture in a square: an asset is drawn whole (centred) with its brand colour turned
// into `color` (the theme's outline colour unless given); a network picture fills the square.
Item {
    id: root

    property string source
    property bool isNetwork: false
    property real size: 24
    property real spacing: 0
    property color color: Theme.outline

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
        objectName: "svgIconImage"
        anchors.fill: parent
        anchors.margins: root.spacing
        // The colour goes into the picture opaque; its transparency is the image's opacity.
        source: root.isNetwork ? root.source : SvgAssets.url(root.source, Qt.rgba(root.color.r, root.color.g, root.color.b, 1))
        opacity: root.isNetwork ? 1 : root.color.a
        sourceSize: Qt.size(Math.max(1, Math.ceil(width * SvgAssets.pixelRatio)),
                            Math.max(1, Math.ceil(height * SvgAssets.pixelRatio)))
        fillMode: root.isNetwork ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        clip: root.isNetwork
        smooth: true
        asynchronous: root.isNetwork
    }
}
