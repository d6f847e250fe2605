import QtQuick
import Vurn.Core
import Vurn.Ui

// The bar along the bottom of a chosen miniature, with a check mark.
Rectangle {
    objectName: "sketchSelected"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: 24
    color: Theme.darkTeal
    radius: 8

    // Only the bottom corners are round: the top half is squared off.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: parent.height / 2
        color: parent.color
    }

    SvgIcon {
        anchors.centerIn: parent
        source: Icons.check
        size: 20
        color: "white"
    }
}
