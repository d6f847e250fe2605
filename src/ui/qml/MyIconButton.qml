import QtQuick

// An icon-only action. Inactive, the icon dims to 64 % and taps do nothing; long presses still
// come through.
Button {
    id: root

    property string icon: Icons.chevronLeft
    // Unset: the theme's outline colour (dimmed to 64 % when inactive).
    property var iconColor: undefined
    property real iconSize: 24
    property bool isActive: true
    property real iconPadding: 16

    backgroundColor: "transparent"
    borderRadius: 0
    elevation: 0
    shadowColor: "transparent"
    title: ""
    leadingIcon: icon
    leadingIconSize: iconSize
    leadingPadding: iconPadding
    leadingIconColor: iconColor !== undefined ? iconColor
                                   : (isActive ? Theme.outline
                                               : Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64))
    acceptsTap: isActive
}
