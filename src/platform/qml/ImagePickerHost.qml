import QtQuick
import QtQuick.Dialogs
import Vurn.Platform

// The window's file dialog for picking a picture; put one in the root window. The dialog is made
// on the first pick (most sessions pick no picture) and kept for the next ones.
Item {
    id: root

    property string title: ""
    property FileDialog dialog: null

    Component {
        id: dialogComponent
        FileDialog {
            objectName: "imagePickerDialog"
            title: root.title
            fileMode: FileDialog.OpenFile
            nameFilters: ["*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG"]
            onAccepted: ImagePickRequest.accept(selectedFile)
            onRejected: ImagePickRequest.cancel()
        }
    }

    Connections {
        target: ImagePickRequest
        function onOpened() {
            if (!root.dialog)
                root.dialog = dialogComponent.createObject(root)
            root.dialog.open()
        }
    }

    Component.onCompleted: ImagePickRequest.attach()
    Component.onDestruction: ImagePickRequest.detach()
}
