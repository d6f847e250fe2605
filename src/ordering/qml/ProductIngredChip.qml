import QtQuick
import Qt5Compat.GraphicalEffects
import Vurn.Ui
import Vurn.Ordering

// One ingredient icon on its chip: light grey at 32 % with a thin white border. The icon is 22,
// 18 or 14 high by its size and tinted by its name (ProductRules).
Rectangle {
    id: root

    // One entry of the product's ingredient list: {name, url, size}.
    required property var modelData
    readonly property var ingred: modelData

    readonly property real iconHeight: ProductRules.ingredHeight(ingred.size)
    readonly property bool ownColours: ProductRules.ingredKeepsColours(ingred.name)

    objectName: "ingredChip"
    implicitWidth: iconHeight + 4
    implicitHeight: iconHeight + 4
    radius: 2
    color: Qt.rgba(0.8, 0.8, 0.8, 0.32)
    border.color: "white"
    border.width: 0.5

    Image {
        id: icon
        anchors.centerIn: parent
        width: root.iconHeight
        height: root.iconHeight
        source: root.ingred.url
        sourceSize: Qt.size(Math.ceil(width * 2), Math.ceil(height * 2))
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        visible: root.ownColours && status === Image.Ready
    }
    ColorOverlay {
        objectName: "ingredTint"
        anchors.fill: icon
        source: icon
        visible: !root.ownColours && icon.status === Image.Ready
        color: root.ownColours ? "transparent" : ProductRules.ingredTint(root.ingred.name)
    }
}
