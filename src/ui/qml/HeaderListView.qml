import QtQuick

// A list whose header grows and shrinks with the page's choices (chips that appear with the
// data, a search field's suggestions) while rows are listed. A plain ListView keeps its first row
// where it was when the header grows, which scrolls the header's top out of sight; this one keeps
// its place instead: a list left at its top goes back to its top.
ListView {
    id: list

    property bool atTop: true

    onMovementEnded: atTop = contentY <= originY + 1
    onOriginYChanged: if (atTop) Qt.callLater(list.positionViewAtBeginning)
}
