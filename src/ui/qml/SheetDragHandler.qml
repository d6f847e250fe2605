import QtQuick
import Vurn.Ui

// Put in a sheet's header: dragging it down resizes and closes a draggable BottomSheet.
DragHandler {
    id: root
    objectName: "sheetDrag"

    required property BottomSheet sheet
    property real startShrink: 0

    enabled: sheet.draggable && sheet.share > 0
    target: null
    xAxis.enabled: false
    onActiveChanged: {
        sheet.dragging = active
        if (active)
            startShrink = sheet.dragShrink
        else
            sheet.dragEnded()
    }
    onTranslationChanged: if (active) sheet.dragTo(startShrink + translation.y)
}
