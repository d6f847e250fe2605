import QtQuick
import Vurn.Ordering

// The cart mark of a group or category: a small rounded square in the colour.
Item {
    id: root

    property color color: "#F4841A"
    property real margin: 0
    property real size: 8

    objectName: "groupDot"
    implicitWidth: size + 2 * margin
    implicitHeight: size + 2 * margin

    Rectangle {
        x: root.margin
        y: root.margin
        width: root.size
        height: root.size
        radius: 4
        color: root.color
    }
}
