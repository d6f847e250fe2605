import QtQuick
import Vurn.Ui

// A filter chip: an icon, the title and an orange down arrow.
Button {
    id: root

    // The icon before the title.
    icon.source: Icons.filter
    backgroundColor: Theme.onBackground
    borderRadius: 8
    fontWeight: 600
    leadingIcon: icon.source
    leadingIconSize: 16
    leadingIconColor: Theme.outline
    leadingLeftPadding: 14
    leadingRightPadding: 8
    leadingTopPadding: 8
    leadingBottomPadding: 8
    titleLeftPadding: 0
    titleRightPadding: 0
    titleTopPadding: 8
    titleBottomPadding: 8
    trailingIcon: Icons.chevronDown
    trailingIconSize: 16
    trailingIconColor: Theme.orange
    trailingLeftPadding: 10
    trailingRightPadding: 10
    trailingTopPadding: 8
    trailingBottomPadding: 8
}
