import QtQuick
import Vurn.Ui
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects

// A restaurant's round logo: a file just picked, else the picture at its address, else a camera
// on grey. Tappable (tapped()) when `tappable`.
T.AbstractButton {
    id: root

    property string imageUrl
    // A local file just picked on this device (a file address).
    property string imageFile
    property real margin: 0
    property bool tappable: false

    signal tapped()

    readonly property string shownSource: imageFile !== "" ? imageFile : imageUrl

    implicitWidth: 40 + 2 * margin
    implicitHeight: 40 + 2 * margin
    padding: margin
    enabled: tappable
    onClicked: root.tapped()

    background: null

    contentItem: Rectangle {
        objectName: "logoBox"
        radius: 20
        color: "#FFE6E6E6"
        clip: true

        Image {
            id: picture
            objectName: "logoImage"
            anchors.fill: parent
            visible: root.shownSource !== ""
            source: root.shownSource
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            // Clipped to the circle.
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: picture.width
                    height: picture.height
                    radius: 20
                }
            }
        }

        SvgIcon {
            objectName: "logoPlaceholder"
            anchors.centerIn: parent
            visible: root.shownSource === ""
            source: Icons.camera
            size: 20
        }

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: root.pressed ? Qt.rgba(0, 0, 0, 0.12) : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }
        }
    }
}
