import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// A miniature shown enlarged, on a light box as wide as the content; a tap beside it closes it.
OverlayPopup {
    id: root
    objectName: "sketchViewDialog"

    property string kind: "product"
    property int index: 0
    property real cornerRadius: 0
    property real sketchPadding: 0
    property int columns: 2
    property real aspectRatio: 1
    property int cardCount: 20
    property bool dynamicLayout: false

    readonly property real lookWidth: Math.min(SketchGeometry.contentWidth(windowWidth) - 32, (parent ? parent.height : 600) / 1.6)

    contentItem: Rectangle {
        objectName: "sketchViewBox"
        implicitWidth: root.lookWidth
        implicitHeight: root.lookWidth
        radius: 8
        color: "#F7F8FA"

        Loader {
            anchors.centerIn: parent
            sourceComponent: root.kind === "group" ? groupSketch : productSketch
        }
        Component {
            id: productSketch
            ProductSketch {
                index: root.index
                size: root.lookWidth
                cornerRadius: root.cornerRadius
                padding: root.sketchPadding
                columns: root.columns
                aspectRatio: root.aspectRatio
                cardCount: root.cardCount
                dynamicLayout: root.dynamicLayout
                isSelected: false
                isSmall: false
            }
        }
        Component {
            id: groupSketch
            CategorySketch {
                index: root.index
                size: root.lookWidth
                cornerRadius: root.cornerRadius
                padding: root.sketchPadding
                isSelected: false
                isSmall: false
            }
        }
    }
}
