import QtQuick
import Vurn.Ui

// The right-hand value of a list row. The brand colour, given or not, follows the theme's
// outline colour; another colour is drawn as it is.
MyText {
    id: root

    property color tileColor: Theme.darkTeal

    color: Theme.mapBrand(tileColor, Theme.outline)
    fontWeight: 500
    fontSize: 16
    letterSpacing: 0.15
    lineHeightPx: 24
    horizontalAlignment: Text.AlignRight
    maxLines: 1
}
