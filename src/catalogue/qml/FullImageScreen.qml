import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// One Drive picture full size, to pan and zoom, with its download: the check button downloads
// the file with the account's credentials and closes the page with its bytes; a failure is told
// for four seconds and the owner can try again. The preview itself is fetched without
// credentials. Leaving by the back button answers nothing.
Page {
    id: root
    objectName: "fullImageScreen"

    property url previewUrl
    property string fileId: ""
    property bool isSvg: false
    property var result

    signal closed(var result)

    StackView.onRemoved: root.closed(root.result)

    FullImageModel {
        id: imageModel
        fileId: root.fileId
        onDownloaded: bytes => {
            root.result = bytes
            if (root.StackView.view)
                root.StackView.view.pop()
        }
        onFailed: message => snack.show(message, 4000)
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "fullImageAppBar"
        title: root.title
        actions: [
            MyIconButton {
                objectName: "fullImageDownload"
                isActive: !imageModel.busy
                icon.source: Icons.checkCircle
                onTapped: imageModel.download()
            }
        ]
    }

    Flickable {
        id: viewer
        objectName: "fullImageViewer"
        anchors.fill: parent
        contentWidth: Math.max(width, picture.width * picture.scale)
        contentHeight: Math.max(height, picture.height * picture.scale)
        clip: true

        Image {
            id: picture
            objectName: "fullImagePicture"
            width: viewer.width
            height: viewer.height
            x: (viewer.contentWidth - width) / 2
            y: (viewer.contentHeight - height) / 2
            source: root.previewUrl
            sourceSize: root.isSvg ? Qt.size(viewer.width * 2, viewer.height * 2) : undefined
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: !root.isSvg
        }

        PinchHandler {
            target: picture
            minimumScale: 1
            maximumScale: 6
        }
        WheelHandler {
            onWheel: event => picture.scale = Math.max(1, Math.min(6, picture.scale * (event.angleDelta.y > 0 ? 1.2 : 1 / 1.2)))
        }
    }

    Spinner {
        anchors.centerIn: parent
        width: 36
        height: 36
        visible: picture.status === Image.Loading || imageModel.busy
    }

    SvgIcon {
        objectName: "fullImageBroken"
        anchors.centerIn: parent
        visible: !root.isSvg && picture.status === Image.Error
        source: Icons.asset("broken-image")
        size: 48
    }

    SnackBar {
        id: snack
        objectName: "fullImageSnack"
    }
}
