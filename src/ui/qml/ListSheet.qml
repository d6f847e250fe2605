import QtQuick
import Vurn.Ui

// A list sheet: sized by the list-sheet rule (rows of rowHeight, header `top`, foot `bottom`,
// at most `cap` of the height), the header at the top and the list from `top` to the foot.
BottomSheet {
    id: root

    property string title
    property real rowHeight: 60
    property int rowsCount: 0
    property real top: 76
    property real bottom: 0
    property real cap: 0.9
    property real sideMargin: 16
    property alias model: list.model
    property alias delegate: list.delegate
    property alias list: list
    property alias header: appBar

    // A list sheet can be dragged by its header down to two thirds of its size.
    draggable: true

    share: SheetMetrics.modalSize(rowHeight, rowsCount, top, bottom, cap, windowHeight)

    contentItem: Item {
        ModalAppBar {
            id: appBar
            width: parent.width
            title: root.title

            SheetDragHandler { sheet: root }
        }
        ListView {
            id: list
            objectName: "sheetList"
            x: root.sideMargin
            y: root.top
            width: parent.width - 2 * root.sideMargin
            height: parent.height - root.top - root.bottom
            clip: true
            spacing: 0
            boundsBehavior: Flickable.StopAtBounds
            footer: Item { width: 1; height: 16 }
        }
    }
}
