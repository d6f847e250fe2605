import QtQuick

// The pinned header of a scrolling list: its content at a height between the minimum and the
// maximum, held at the top while the list scrolls (put it as a ListView's header with
// headerPositioning: ListView.OverlayHeader).
Item {
    id: root
    objectName: "myPinnedHeader"

    default property alias content: holder.data
    property real minHeight: 48
    property real maxHeight: 48

    width: parent ? parent.width : implicitWidth
    height: Math.max(minHeight, Math.min(maxHeight, holder.childrenRect.height > 0 ? holder.childrenRect.height : maxHeight))
    z: 2
    clip: true

    Item {
        id: holder
        anchors.fill: parent
    }
}
