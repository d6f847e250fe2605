import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core

// The payment screen of one order. This page only names itself until the payment screen
// replaces it.
Page {
    id: root
    objectName: "paymentWidget"

    // The branch of the order and whether the order is a table-service order opened from the
    // manager's order detail.
    property var branch
    property bool isVip: false
    // The answer the screen closes with ("refresh", or "" for none).
    property string result: ""

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    Label {
        objectName: "titleText"
        anchors.centerIn: parent
        text: Lang.get("screen_in_preparation", Lang.language)
        font.pixelSize: 18
    }
}
