import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The materials screen as a picker (MaterialsModel handed in as "model", set up by
// openMaterialsPicker): 60 % of the window's height with rounded corners. It answers "lines"
// when the model closes it with its lines and "" when it closes without them, and deletes the
// model when it goes.
OverlayPopup {
    id: root
    objectName: "materialsPickerDialog"

    property MaterialsModel model
    readonly property real windowHeight: parent ? parent.height : 600

    // The model lives as long as the screen drawn over it.
    Component.onDestruction: MaterialsPickerSupport.release(root.model)

    Connections {
        target: root.model
        function onCloseRequested(withLines) {
            root.finish(withLines ? "lines" : "")
        }
    }

    contentItem: Rectangle {
        objectName: "materialsPickerBox"
        implicitWidth: Math.min(root.windowWidth - 32, 760)
        implicitHeight: root.windowHeight * 0.6
        radius: 16
        color: Theme.screenBackground
        clip: true

        MaterialsPage {
            objectName: "materialsPickerPage"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.topMargin: 16
            // Clear of the rounded corners.
            anchors.bottomMargin: 8
            pickerModel: root.model
        }
    }
}
