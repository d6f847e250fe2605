import QtQuick
import Vurn.Ui

// A full-width saving action in a given colour; inactive, its fill is drawn at 38 % and taps do
// nothing.
Button {
    id: root

    property color color: Theme.onSecondary
    property bool isActive: true

    width: parent ? parent.width : implicitWidth
    backgroundColor: color
    fillOpacity: isActive ? 1 : 0.38
    elevation: isActive ? 4 : 0
    fontColor: "white"
    fontSize: 16
    fontWeight: 700
    letterSpacing: 0.25
    upperCase: true
    borderRadius: 8
    mainAxisSize: "max"
    titleAlignment: Text.AlignHCenter
    titlePadding: 16
    leadingIcon: Icons.arrowRight
    trailingIcon: Icons.arrowRight
    leadingIconColor: "transparent"
    trailingIconColor: "transparent"
    leadingPadding: 16
    trailingPadding: 16
    acceptsTap: isActive
}
