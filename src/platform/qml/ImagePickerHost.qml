import QtQuick
import QtQuick.Dialogs
import Vurn.Platform

// The window's file dialog for picking a picture; put one in the root window.
Item {
    id: root

    property string title: ""

    FileDialog {
        id: dialog
        objectName: "imagePickerDialog"
        title: root.title
        fileMode: FileDialog.OpenFile
        nameFilters: ["*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG"]
        onAccepted: ImagePickRequest.accept(dialog.selectedFile)
        onRejected: ImagePickRequest.cancel()
    }

    Connections {
        target: ImagePickRequest
        function onOpened() { dialog.open() }
    }

    Component.onCompleted: ImagePickRequest.attach()
    Component.onDestruction: ImagePickRequest.detach()
}
