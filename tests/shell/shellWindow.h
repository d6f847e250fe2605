#pragma once

// The program's window as app/Main.qml builds it: the root stack under the overlay host.
inline constexpr const char *shellWindowQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
import Vurn.Shell

ApplicationWindow {
    width: 1024
    height: 768
    visible: true
    title: "Vurn"
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.outline

    RootStack {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent
    }
    OverlayHost {
        stack: rootStack.stack
    }
}
)";
