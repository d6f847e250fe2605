import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// The back button of the bars: a left arrow in a 56 square. Without an action it closes the
// screen it stands on (the nearest StackView goes back one page).
T.AbstractButton {
    id: root

    // A function to run instead of going back.
    property var tapAction: null

    signal tapped()

    implicitWidth: 56
    implicitHeight: 56
    padding: 0

    onClicked: {
        root.tapped()
        if (typeof root.tapAction === "function") {
            root.tapAction()
            return
        }
        for (let p = root.parent; p; p = p.parent) {
            if (p.depth !== undefined && typeof p.pop === "function") {
                p.pop()
                return
            }
        }
    }

    background: Rectangle {
        color: root.pressed ? Qt.rgba(0, 0, 0, 0.12) : "transparent"
    }

    contentItem: Item {
        SvgIcon {
            anchors.centerIn: parent
            source: Icons.arrowLeft
            size: 24
            color: Theme.outline
        }
    }
}
