import QtQuick
import Vurn.Ui
import Vurn.Ordering

// A group's icon tile of the icon list: a white square with the icon, bordered when selected,
// with a dot when the group has products in the cart.
Item {
    id: root
    objectName: "menuGroupListIcon"

    property string name
    property string svgUrl
    property bool selected: false
    property int qty: 0
    property color dotColor: "#F4841A"
    property color borderColor: "white"
    property real cornerRadius: 0
    property real leftMargin: 0
    property real rightMargin: 0
    property bool longPressable: false

    signal tapped()
    signal longPressed()

    implicitWidth: 56 + leftMargin + rightMargin
    implicitHeight: 56

    Rectangle {
        x: root.leftMargin
        width: 56
        height: 56
        radius: root.cornerRadius
        color: "white"
        border.width: root.selected ? 1 : 0
        border.color: root.borderColor

        MouseArea {
            id: tap
            anchors.fill: parent
            onClicked: root.tapped()
            onPressAndHold: if (root.longPressable) root.longPressed()
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qt.rgba(0, 0.22, 0.3, 0.08)
            visible: tap.pressed
        }
        GroupIcon {
            anchors.centerIn: parent
            source: root.svgUrl
            size: 30
        }
        GroupDot {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: root.selected ? 5 : 6
            anchors.rightMargin: root.selected ? 5 : 6
            visible: root.qty >= 1
            size: 8
            color: root.dotColor
        }
    }
}
