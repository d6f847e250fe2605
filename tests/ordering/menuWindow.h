#pragma once

#include "screenHarness.h"

#include <QByteArray>

// The window of the menu screen's window tests, built as the program builds its own: a Material
// window whose stack the overlay host follows. showMenu() opens the kiosk's menu on its own;
// pushPage() pushes a route's page as the application's navigator does.
inline QByteArray menuWindowQml(int width, int height)
{
    return ScreenHarness::stackWindow({
        .width = width,
        .height = height,
        .imports = "import Vurn.Ordering",
        .items = R"(    function showMenu() {
        show(menuPage, {branchId: "", showBackButton: false, isKiosk: true})
    }
    function pushPage(page, properties, immediate) {
        stack.push(page, properties, immediate ? StackView.Immediate : StackView.PushTransition)
    }

    Component {
        id: menuPage
        MenuWidget {}
    }
)",
    });
}
