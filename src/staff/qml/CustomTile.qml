import QtQuick
import Vurn.Ui

// The staff lists' row: the title in medium weight, the subtitle under it, a grey trailing text
// in a box 80 wide when there is one, the row's arrow, corners of 8 and 8 below the row.
DefaultTile {
    id: root

    property string traling: ""

    titleFontWeight: 500
    borderRadius: 8
    marginBottom: 8
    showTrailingIcon: true
    trailingWidth: traling !== "" ? 80 : 0
    trailing: traling !== "" ? trailingText : null

    Component {
        id: trailingText
        // A longer word than the box holds ("Дадлагажигч") draws a size smaller, whole.
        TileTrailingText { text: root.traling; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 10 }
    }
}
