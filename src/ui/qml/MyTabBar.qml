import QtQuick
import Vurn.Ui
import QtQuick.Layouts

// A bar of text tabs under a title bar, spread over the width.
Rectangle {
    id: root

    default property alias items: itemsRow.data

    implicitHeight: 40
    implicitWidth: parent ? parent.width : 360
    color: Theme.onBackground

    // The soft shadow under the bar.
    Rectangle {
        anchors.top: parent.bottom
        width: parent.width
        height: 2
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0x39 / 255, 0x4D / 255, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    RowLayout {
        id: itemsRow
        anchors.fill: parent
        spacing: 0
    }
}
