import QtQuick
import Vurn.Ui
import Vurn.Inventory

// Put at the foot of every inventory page: shows the toasts (showToast) while its page is shown.
SnackBar {
    id: root
    objectName: "inventoryToast"

    Connections {
        target: InventoryControls
        function onToastRequested(message, durationMs) {
            if (root.parent && root.parent.visible)
                root.show(message, durationMs)
        }
    }
}
