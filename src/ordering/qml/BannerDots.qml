import QtQuick

// The page dots of the banners: the current one solid white, the others white at 48 %.
Row {
    id: root

    property int count: 0
    property int current: 0

    spacing: 6

    Repeater {
        model: root.count
        Rectangle {
            objectName: "bannerDot"
            required property int index
            width: 8
            height: 8
            radius: 4
            color: index === root.current ? "white" : Qt.rgba(1, 1, 1, 0.48)
        }
    }
}
