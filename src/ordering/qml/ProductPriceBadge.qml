import QtQuick
import Vurn.Ui
import Vurn.Ordering

// The price badge: the amount in thousands ("12.5к") in bold on white at 64 %, 4 px corners.
// Regular: font 16, line 24; small: font 12, line 16.
Rectangle {
    id: root

    property real amount: 0
    property color textColor: ProductRules.defaultTextColor
    property bool small: false
    property bool struck: false

    implicitWidth: label.implicitWidth + (small ? 8 : 12)
    implicitHeight: small ? 16 : 24
    radius: 4
    color: Qt.rgba(1, 1, 1, 0.64)

    MyText {
        id: label
        objectName: "priceBadgeText"
        anchors.centerIn: parent
        text: ProductRules.priceBadgeText(root.amount)
        fontSize: root.small ? 12 : 16
        lineHeightPx: root.small ? 16 : 24
        fontWeight: Font.Bold
        maxLines: 1
        wrapMode: Text.NoWrap
        color: root.textColor
        decoration: root.struck ? "lineThrough" : "none"
        decorationThickness: 3
    }
}
