import QtQuick
import Vurn.Ui

// The payment action: an upper-case white title and a white arrow on the given colour.
Button {
    id: root

    // Unset (transparent): the brand colour.
    property color color: "transparent"

    backgroundColor: color.a === 0 ? Theme.darkTeal : color
    fontColor: "white"
    fontWeight: 700
    letterSpacing: 0.25
    upperCase: true
    borderRadius: 8
    elevation: 4
    titleLeftPadding: 24
    titleTopPadding: 12
    titleBottomPadding: 12
    titleRightPadding: 16
    trailingIcon: Icons.arrowRight
    trailingIconColor: "white"
    trailingLeftPadding: 0
    trailingTopPadding: 0
    trailingBottomPadding: 0
    trailingRightPadding: 16
}
