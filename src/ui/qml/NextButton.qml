import QtQuick
import Vurn.Ui

// The main action of a page: full width, upper-case white title centred between two invisible
// icons. Inactive, its fill is drawn at 38 %, it has no shadow and taps do nothing.
Button {
    id: root

    property bool isActive: true
    property real titlePaddingHorizontalScale: 1

    width: parent ? parent.width : implicitWidth
    backgroundColor: Theme.onSecondary
    fillOpacity: isActive ? 1 : 0.38
    elevation: isActive ? 4 : 0
    shadowColor: Theme.background
    borderColor: Theme.darkTeal
    borderRadius: 8
    fontColor: "white"
    fontSize: 16
    fontWeight: 700
    letterSpacing: 0.25
    lineHeight: 24
    upperCase: true
    mainAxisSize: "max"
    titleAlignment: Text.AlignHCenter
    titleTopPadding: 16
    titleBottomPadding: 16
    titleLeftPadding: 16 * titlePaddingHorizontalScale
    titleRightPadding: 16 * titlePaddingHorizontalScale
    // The icons only keep the title centred; a trailing icon of none drops both spaces' pair.
    leadingIcon: trailingIcon === "" ? "" : Icons.arrowRight
    trailingIcon: Icons.arrowRight
    leadingIconColor: "transparent"
    trailingIconColor: "transparent"
    leadingPadding: 16
    trailingPadding: 16
    acceptsTap: isActive
}
