import QtQuick
import QtQuick.Shapes
import Vurn.Ui
import Vurn.Ordering

// A group's entry of the stack column: its icon on a 48 by 48 tile, filled with the selected
// colour when selected; a dot when the group has products in the cart.
Item {
    id: root
    objectName: "menuGroupStack"

    property string name
    property string svgUrl
    property bool selected: false
    property int qty: 0
    property color selectedColor: "#00394D"
    property real topRightRadius: 0
    property real bottomRightRadius: 0

    signal tapped()

    implicitWidth: 48
    implicitHeight: 48

    readonly property color fillColor: selected ? selectedColor : Qt.rgba(1, 1, 1, 0.7)

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillColor: root.fillColor
            startX: 0; startY: 0
            PathLine { x: 48 - root.topRightRadius; y: 0 }
            PathArc { x: 48; y: root.topRightRadius; radiusX: root.topRightRadius; radiusY: root.topRightRadius }
            PathLine { x: 48; y: 48 - root.bottomRightRadius }
            PathArc { x: 48 - root.bottomRightRadius; y: 48; radiusX: root.bottomRightRadius; radiusY: root.bottomRightRadius }
            PathLine { x: 0; y: 48 }
            PathLine { x: 0; y: 0 }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
    GroupIcon {
        anchors.centerIn: parent
        source: root.svgUrl
        size: 24
        tint: root.selected ? "white" : "#00394D"
    }
    GroupDot {
        x: 6
        y: 6
        visible: root.qty >= 1
        size: 6
        color: root.selected ? "white" : root.selectedColor
    }
}
