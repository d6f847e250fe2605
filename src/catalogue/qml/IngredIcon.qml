import QtQuick
import Vurn.Ui
import Vurn.Catalogue

// One ingredient icon drawn by its size ("s" 12 high with a padding of 4, "m" 18 with 5,
// otherwise 24 with 6) on a round backdrop in the dim surface colour.
Rectangle {
    id: root
    property string url
    property string size
    readonly property real iconSize: IngredSizes.iconSize(root.size)
    readonly property real pad: IngredSizes.padding(root.size)

    width: iconSize + 2 * pad
    height: width
    radius: width / 2
    color: Theme.surfaceDim

    SvgIcon {
        anchors.centerIn: parent
        size: root.iconSize
        isNetwork: true
        source: root.url
    }
}
