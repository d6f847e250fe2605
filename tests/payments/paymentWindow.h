#pragma once

#include "screenHarness.h"

#include <QByteArray>

// The window of the payment screen's window tests: a Material window of the given size whose
// stack's pushPayment(branch) opens the payment screen of a branch.
inline QByteArray paymentWindowQml(int width, int height)
{
    return ScreenHarness::kitWindow(width, height, R"(    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item {}
        function pushPayment(branch) {
            return stack.push("qrc:/Vurn/Payments/qml/PaymentWidget.qml", {"branch": branch, "isVip": false})
        }
    }
)");
}
