#pragma once

#include <QByteArray>

// The window of the payment screen's window tests: a Material window of the given size whose
// stack's pushPayment(branch) opens the payment screen of a branch.
inline QByteArray paymentWindowQml(int width, int height)
{
    return QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui

ApplicationWindow {
    width: WIDTH
    height: HEIGHT
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.secondary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.outline
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item {}
        function pushPayment(branch) {
            return stack.push("qrc:/Vurn/Payments/qml/PaymentWidget.qml", {"branch": branch, "isVip": false})
        }
    }
    OverlayHost {
    }
}
)")
        .replace("WIDTH", QByteArray::number(width))
        .replace("HEIGHT", QByteArray::number(height));
}
