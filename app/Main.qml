import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Core

ApplicationWindow {
    id: root
    objectName: "mainWindow"
    visible: true
    width: 1024
    height: 768
    minimumWidth: 700
    minimumHeight: 700
    title: "Vurn"
    Material.theme: Material.Light

    Page {
        anchors.fill: parent
        Label {
            objectName: "welcomeText"
            anchors.centerIn: parent
            text: Lang.get("app_title", Lang.language)
            font.pixelSize: 28
        }
    }
}
