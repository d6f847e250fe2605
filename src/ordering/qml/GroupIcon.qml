import QtQuick
import Qt5Compat.GraphicalEffects
import Vurn.Ordering

// A group's icon from the network, fitted into a square; tinted when a tint is given.
Item {
    id: root

    property string source
    property real size: 24
    property color tint: "transparent"

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        visible: root.tint.a === 0
    }
    // The tint's effect is made only for a tint.
    Loader {
        anchors.fill: image
        active: root.tint.a > 0
        sourceComponent: ColorOverlay {
            source: image
            color: root.tint
        }
    }
}
