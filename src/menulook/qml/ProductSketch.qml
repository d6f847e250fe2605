import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// A drawn miniature of a product layout: a small screen in the middle of a square tile holding
// the layout's cards, with the restaurant's padding between them and its corner radius on them.
// The mixed layout (dynamicLayout) draws its seven rows instead of a grid. A tap hands back the
// tile's index; a long press on a chooser's tile shows it enlarged.
Rectangle {
    id: root
    objectName: "productSketch_" + index

    property int index: 0
    property real size: 160
    property real cornerRadius: 0
    property real padding: 0
    property int columns: 2
    property real aspectRatio: 1
    property int cardCount: 20
    property bool isSelected: false
    property bool isSmall: true
    property bool dynamicLayout: false
    property bool longPressable: true

    signal tapped(int index)

    readonly property rect frameRect: SketchGeometry.frame(size)
    readonly property var cards: dynamicLayout ? SketchGeometry.dynamicCards(size, padding, isSmall)
                                               : SketchGeometry.productCards(size, padding, columns, aspectRatio, cardCount, isSmall)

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
                objectName: "sketchCard"
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                radius: SketchGeometry.cardRadius(root.cornerRadius, root.isSmall)
                color: "white"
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
                    "kind": "product", "index": root.index, "cornerRadius": root.cornerRadius,
                    "sketchPadding": root.padding, "columns": root.columns, "aspectRatio": root.aspectRatio,
                    "cardCount": root.cardCount, "dynamicLayout": root.dynamicLayout })
        }
    }
}
