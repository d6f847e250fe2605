import QtQuick
import Vurn.Ui

// The text of the screens: Nunito, sizes and line heights in logical pixels, the theme's
// outline colour unless a colour is given; text that does not fit ends in an ellipsis.
Text {
    id: root

    property real fontSize: 16
    property int fontWeight: 400
    property real letterSpacing: 0.1
    // The height of each line in logical pixels.
    property real lineHeightPx: 24
    property int maxLines: 100
    // "none", "underline" or "lineThrough".
    property string decoration: "none"
    property real decorationThickness: 1
    // A complete style ({fontSize, fontWeight, color, letterSpacing, lineHeight, italic,
    // decoration}) that replaces all of the above but the text, alignment and line count.
    property var textStyle: null

    readonly property var _style: textStyle ?? ({})

    color: _style.color ?? Theme.outline
    font.family: Theme.fontFamily
    font.pixelSize: (_style.fontSize ?? fontSize) * Theme.textScale
    font.weight: _style.fontWeight ?? fontWeight
    font.italic: _style.italic ?? false
    font.letterSpacing: _style.letterSpacing ?? letterSpacing
    font.underline: (_style.decoration ?? decoration) === "underline"
    font.strikeout: (_style.decoration ?? decoration) === "lineThrough"
    lineHeightMode: Text.FixedHeight
    lineHeight: (_style.lineHeight ?? lineHeightPx) * Theme.textScale
    maximumLineCount: maxLines
    wrapMode: Text.Wrap
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
