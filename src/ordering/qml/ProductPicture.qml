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
    // A card's shading over the picture (ProductShade's strength, direction and corner radius)
    // and the card's white under it, drawn with the picture while the shader draws it (`painted`);
    // otherwise the card draws its own shade and white box.
    property real shade: 0
    property bool shadeFromLeft: false
    property real shadeRadius: 0
    property bool backed: false
    readonly property bool painted: root.visible && root.shaded && root.ready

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

    // A cropped picture with rounded corners is drawn by a shader straight from the image's
    // texture (the image itself stays in the scene, fully transparent, to provide it); any other
    // rounded picture goes through a mask layer, which costs a render pass of its own.
    readonly property bool shaded: root.radius > 0 && root.fillMode === Image.PreserveAspectCrop

    Image {
        id: image
        objectName: "productPicture"
        anchors.fill: parent
        visible: root.ready
        opacity: root.shaded ? 0 : 1
        source: root.source
        fillMode: root.fillMode
        asynchronous: true
        smooth: true
        sourceSize.width: Math.max(1, Math.ceil(width * SvgAssets.pixelRatio))
        layer.enabled: root.radius > 0 && !root.shaded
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

    ShaderEffect {
        objectName: "productPictureRounded"
        anchors.fill: parent
        visible: root.shaded && root.ready
        readonly property Image source: image
        readonly property size itemSize: Qt.size(width, height)
        readonly property size cropScale: Qt.size(image.paintedWidth > 0 ? width / image.paintedWidth : 1,
                                                  image.paintedHeight > 0 ? height / image.paintedHeight : 1)
        readonly property real radius: root.radius
        readonly property real roundTop: root.roundTop ? 1 : 0
        readonly property real roundBottom: root.roundBottom ? 1 : 0
        readonly property real backed: root.backed ? 1 : 0
        readonly property real shade: root.shade
        readonly property real shadeFromLeft: root.shadeFromLeft ? 1 : 0
        readonly property real shadeRadius: root.shadeRadius
        vertexShader: "qrc:/vurn/ordering/shaders/roundedPicture.vert.qsb"
        fragmentShader: "qrc:/vurn/ordering/shaders/roundedPicture.frag.qsb"
    }
}
