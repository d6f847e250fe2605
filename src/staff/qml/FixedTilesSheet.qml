import QtQuick
import Vurn.Core
import Vurn.Ui

// The staff screens' list chooser: the title, then one row per label in a box as high as the
// list needs up to seven rows (it scrolls beyond); a tap answers the row's index.
BottomSheet {
    id: root
    objectName: "fixedTilesSheet"

    property var labels: []
    property string title
    property real listHeight: 56

    share: Math.min(0.9, (76 + 8 + listHeight + 24) / Math.max(1, windowHeight))

    contentItem: Item {
        ModalAppBar {
            id: appBar
            width: parent.width
            title: root.title
        }
        ListView {
            id: list
            objectName: "fixedTilesList"
            x: 16
            y: 76 + 8
            width: parent.width - 32
            height: root.listHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.labels
            delegate: CustomTile {
                required property string modelData
                required property int index
                objectName: "fixedTile_" + index
                width: ListView.view.width
                title: modelData
                onTapped: root.finish(String(index))
            }
        }
    }
}
