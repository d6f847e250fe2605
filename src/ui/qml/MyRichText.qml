import QtQuick
import Vurn.Ui

// A paragraph of styled runs (myTextSpan values, see TextSpans), e.g. the runs of the inline
// mark-up.
Text {
    id: root

    property var spans: []

    textFormat: Text.RichText
    text: TextSpans.html(spans, Theme.outline, Theme.textScale)
    font.family: Theme.fontFamily
    font.pixelSize: 16 * Theme.textScale
    color: Theme.outline
    wrapMode: Text.Wrap
}
