import QtQuick
import Vurn.Ui

// An icon-only action. Inactive, the icon dims to 64 % and taps do nothing; long presses still
// come through.
Button {
    id: root

    // The picture is icon.source (a left chevron unless given); icon.color, when set, its colour
    // (otherwise the theme's outline colour, dimmed to 64 % when inactive); icon.width its size.
    property bool isActive: true
    property real iconPadding: 16

    backgroundColor: "transparent"
    borderRadius: 0
    elevation: 0
    shadowColor: "transparent"
    title: ""
    icon.source: Icons.chevronLeft
    icon.width: 24
    leadingIcon: icon.source
    leadingIconSize: icon.width
    leadingPadding: iconPadding
    leadingIconColor: icon.color.a > 0 ? icon.color
                                   : (isActive ? Theme.outline
                                               : Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64))
    acceptsTap: isActive
}
