import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core

// The kitchen display, the only screen of the chef mode. This page only names itself until the
// kitchen screen replaces it.
Page {
    id: root
    objectName: "chefWidget"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("chef_app", Lang.language)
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
