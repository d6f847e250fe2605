import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core

// The create-restaurant screen. This page only names itself until the form replaces it.
Page {
    id: root
    objectName: "restaurantCreate"

    // Opened from the home shell's routes; the screen does not read it.
    property bool first: false

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("create_restaurant", Lang.language)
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
