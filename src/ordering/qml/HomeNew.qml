import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core

// The home tab: the owner's, the user's and a pickup kiosk's first screen. This page only names
// itself until the home screen replaces it.
Page {
    id: root
    objectName: "homeNew"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("home", Lang.language)
            font.pixelSize: 22
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
    }
}
