#pragma once

#include <QByteArray>

// The window of the menu screen's window tests, built as the program builds its own: a Material
// window whose stack the overlay host follows. showMenu() opens the kiosk's menu on its own;
// pushPage() pushes a route's page as the application's navigator does.
inline QByteArray menuWindowQml(int width, int height)
{
    return QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
import Vurn.Ordering

ApplicationWindow {
    id: window
    width: WIDTH
    height: HEIGHT
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.secondary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.outline

    function showMenu() {
        stack.clear(StackView.Immediate)
        stack.push(menuPage, {branchId: "", showBackButton: false, isKiosk: true}, StackView.Immediate)
    }
    function pushPage(page, properties, immediate) {
        stack.push(page, properties, immediate ? StackView.Immediate : StackView.PushTransition)
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
    }
    Component {
        id: menuPage
        MenuWidget {}
    }
    OverlayHost {
        stack: stack
    }
}
)")
        .replace("WIDTH", QByteArray::number(width))
        .replace("HEIGHT", QByteArray::number(height));
}
