import QtQuick
import Vurn.Ordering

// The shading that keeps texts readable on a picture: black at `strength` along the bottom
// edge, fading to transparent 40 % of the height below the top edge (or across, from the left).
// No transparent colour of its own: a rectangle whose colour is transparent draws nothing, not
// even its gradient.
Rectangle {
    id: root

    property real strength: 0.45
    property bool fromLeft: false

    gradient: Gradient {
        orientation: root.fromLeft ? Gradient.Horizontal : Gradient.Vertical
        GradientStop { position: 0.0; color: root.fromLeft ? Qt.rgba(0, 0, 0, root.strength) : "transparent" }
        GradientStop { position: root.fromLeft ? 0.5 : 0.4; color: "transparent" }
        GradientStop { position: 1.0; color: root.fromLeft ? "transparent" : Qt.rgba(0, 0, 0, root.strength) }
    }
}
