import QtQuick
import Vurn.Ui
import Vurn.Ordering

// A group's tile of the text grid layout: the name on a light tile, a bar in the accent along
// the bottom when selected, a dot when the group has products in the cart. The name wraps
// between words, and a word too wide for the tile makes the name smaller.
Rectangle {
    id: root
    objectName: "menuGroupGridText"

    property string name
    property bool selected: false
    property int qty: 0
    property color accent: "#F4841A"
    property real cornerRadius: 0
    property bool longPressable: false

    signal tapped()
    signal longPressed()

    radius: cornerRadius
    color: "#F7F8FA"

    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.tapped()
        onPressAndHold: if (root.longPressable) root.longPressed()
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0, 0.22, 0.3, 0.08)
        visible: tap.pressed
    }
    MyText {
        objectName: "groupName"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 20
        horizontalAlignment: Text.AlignHCenter
        text: root.name
        fontSize: 14
        lineHeightPx: 18
        fontWeight: root.selected ? Font.Bold : Font.Normal
        maxLines: Math.max(1, Math.floor(height / (18 * Theme.textScale)))
        // Lines break between words only; a word wider than the tile draws the name smaller.
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: Math.round(8 * Theme.textScale)
        color: "#00394D"
    }
    Rectangle {
        objectName: "groupSelectedBar"
        anchors.bottom: parent.bottom
        x: root.cornerRadius
        width: parent.width - 2 * root.cornerRadius
        height: root.selected ? 2 : 0
        color: root.accent
    }
    GroupDot {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.rightMargin: 12
        visible: root.qty >= 1
        size: 8
        color: root.accent
    }
}
