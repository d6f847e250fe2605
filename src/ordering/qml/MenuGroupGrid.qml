import QtQuick
import Vurn.Ui
import Vurn.Ordering

// A group's tile of the grid layout: its icon over its name, tinted with the accent when
// selected, and its cart count in a badge at the top right. The name wraps between words, and
// a word too wide for the tile makes the name smaller.
Rectangle {
    id: root
    objectName: "menuGroupGrid"

    property string name
    property string svgUrl
    property bool iconEmpty: svgUrl === ""
    property bool selected: false
    property int qty: 0
    property color accent: "#F4841A"
    property real cornerRadius: 0
    property real iconSize: 28
    property real nameSize: 12
    property real badgeInset: 8 + cornerRadius / 10
    property bool longPressable: false

    signal tapped()
    signal longPressed()

    radius: cornerRadius
    color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.2) : Qt.rgba(0.85, 0.85, 0.85, 0.3)
    border.width: selected ? 1 : 0
    border.color: accent

    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.tapped()
        onPressAndHold: if (root.longPressable) root.longPressed()
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0, 0.22, 0.3, 0.2)
        visible: tap.pressed
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        GroupIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.iconEmpty
            source: root.iconEmpty ? "" : root.svgUrl
            size: root.iconSize
        }
        Item { visible: root.iconEmpty; width: 1; height: 24 }
        Item { width: 1; height: 4 }
        MyText {
            objectName: "groupName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.name
            fontSize: root.nameSize
            lineHeightPx: root.nameSize * 1.35
            fontWeight: root.selected ? Font.Bold : Font.Normal
            maxLines: 2
            // Lines break between words only; a word wider than the tile draws the name smaller.
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.round(8 * Theme.textScale)
            color: "#00394D"
        }
    }

    Rectangle {
        objectName: "groupBadge"
        visible: root.qty >= 1
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: root.badgeInset
        anchors.rightMargin: root.badgeInset
        width: Math.max(16, count.implicitWidth + 8)
        height: Math.max(16, count.implicitHeight + 4)
        radius: 8
        color: root.accent
        MyText {
            id: count
            objectName: "groupBadgeText"
            anchors.centerIn: parent
            text: root.qty
            fontSize: 9
            lineHeightPx: 12
            fontWeight: Font.Medium
            wrapMode: Text.NoWrap
            color: "white"
        }
    }
}
