import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// A drawn miniature of a group layout (index 0 to 5): two columns of flat tiles, a strip of text
// chips, a grid of square tiles, a strip of icon tiles, a button fixed at the left edge, or a
// floating button. The restaurant's group padding and radius shape its cards.
Rectangle {
    id: root
    objectName: "categorySketch_" + index

    property int index: 0
    property real size: 160
    property real cornerRadius: 0
    property real padding: 0
    property bool isSelected: false
    property bool isSmall: true
    property bool longPressable: true

    signal tapped(int index)

    readonly property rect frameRect: SketchGeometry.frame(size)
    readonly property var cards: SketchGeometry.groupCards(index, size, padding, isSmall)
    readonly property real iconSize: SketchGeometry.groupIconSize(index, size, padding, isSmall)
    readonly property bool buttons: index === 4 || index === 5
    readonly property var glyphs: [Icons.home, Icons.search, Icons.card, Icons.chart, Icons.receipt, Icons.chef]

    width: size
    height: size
    radius: 8
    color: "#D9D9D9"

    Rectangle {
        objectName: "sketchFrame"
        x: root.frameRect.x
        y: root.frameRect.y
        width: root.frameRect.width
        height: root.frameRect.height
        radius: 4
        color: "#E6E6E6"
        clip: true

        Repeater {
            model: root.cards
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "sketchCard"
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                radius: root.buttons ? SketchGeometry.buttonRadius(root.cornerRadius, root.isSmall)
                                     : SketchGeometry.cardRadius(root.cornerRadius, root.isSmall)
                color: "white"

                SvgIcon {
                    anchors.centerIn: parent
                    visible: root.iconSize > 0 && (root.index !== 0 || index === 5)
                    source: root.glyphs[index % root.glyphs.length]
                    size: root.iconSize
                    color: root.index === 0 ? "#D9D9D9" : Theme.darkTeal
                }
            }
        }
    }

    SketchSelectionBar {
        visible: root.isSelected
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped(root.index)
        onPressAndHold: {
            if (root.isSmall && root.longPressable)
                OverlayBridge.open(MenulookScreens.page(MenulookScreens.sketchView), {
                    "kind": "group", "index": root.index, "cornerRadius": root.cornerRadius, "sketchPadding": root.padding })
        }
    }
}
