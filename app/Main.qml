import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Core
import Vurn.Platform
import Vurn.Ui
import Vurn.Shell

ApplicationWindow {
    id: root
    objectName: "mainWindow"
    visible: true
    width: 1024
    height: 768
    minimumWidth: 700
    minimumHeight: 700
    title: "Vurn"
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.outline

    RootStack {
        id: rootStack
        anchors.fill: parent
    }

    // Every dialog and sheet opens here, over the whole window.
    OverlayHost {
        stack: rootStack.stack
    }

    // The file dialog of every picture the program picks (logo, profile photo, product picture).
    ImagePickerHost {
        anchors.fill: parent
        title: Lang.get("choose_picture", Lang.language)
    }
}
