import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// The frame of every dialog of the overlay host: modal over the whole window, growing and fading
// in. finish(answer) closes it with an answer; a barrier-dismissible one also closes, with no
// answer, on a tap outside it or Escape. finished(answer) comes once, as soon as it is decided.
// Each takes the keyboard focus when it opens (Escape reaches only a popup with the focus), so
// Escape closes the one on top; the focus then goes back to the one beneath it.
T.Popup {
    id: root

    property int overlayId: 0
    property bool barrierDismissible: true
    property bool answered: false
    // The width of the window the dialog covers (its parent is the overlay host).
    readonly property real windowWidth: parent ? parent.width : 0

    signal finished(string answer)

    function finish(answer) {
        if (root.answered)
            return
        root.answered = true
        root.finished(answer)
        root.close()
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: barrierDismissible ? (T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape) : T.Popup.NoAutoClose
    background: null

    T.Overlay.modal: Rectangle {
        objectName: "overlayBarrier"
        color: Qt.rgba(0, 0, 0, 0.54)
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "scale"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    onClosed: {
        if (!root.answered) {
            root.answered = true
            root.finished("")
        }
    }
}
