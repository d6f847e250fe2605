import QtQuick
import Vurn.Ui

// A field that opens a chooser: the title on the left, an orange down arrow on the right.
Button {
    id: root

    width: parent ? parent.width : implicitWidth
    backgroundColor: Theme.onBackground
    borderRadius: 8
    elevation: 2
    fontWeight: 700
    fontSize: 16
    lineHeight: 24
    letterSpacing: 0.2
    fontColor: Theme.outline
    mainAxisSize: "max"
    titleAlignment: Text.AlignLeft
    titleLeftPadding: 24
    titleRightPadding: 0
    titleTopPadding: 12
    titleBottomPadding: 12
    trailingIcon: Icons.chevronDown
    trailingIconSize: 20
    trailingIconColor: Theme.secondary
    trailingLeftPadding: 16
    trailingRightPadding: 16
    trailingTopPadding: 12
    trailingBottomPadding: 12
}
