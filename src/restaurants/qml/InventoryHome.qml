import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The inventory module's home page for a restaurant. This page only names itself until that screen replaces it.
Page {
    id: root
    objectName: "inventoryHome"

    // The restaurant (a Master) whose inventory opens.
    property var master: null

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        title: Lang.get("inventory", Lang.language).toUpperCase()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("inventory", Lang.language)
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
