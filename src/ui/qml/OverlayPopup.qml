import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// The frame of every dialog of the overlay host: modal over the whole window, growing and fading
// in. finish(answer) closes it with an answer; a barrier-dismissible one also closes, with no
// answer, on a tap outside it or Escape. finished(answer) comes once, as soon as it is decided.
// Each takes the keyboard focus when it opens (Escape reaches only a popup with the focus), so
// Escape closes the one on top; the focus then goes back to the one beneath it.
// A page pushed over the page a dialog belongs to covers it: while `covered`, the dialog stays
// open but draws nothing, dims nothing and takes no input; it shows again when that page is back
// on top (the overlay host decides).
T.Popup {
    id: root

    property int overlayId: 0
    property bool barrierDismissible: true
    property bool answered: false
    // Hidden under a page pushed over its own page (see above); page is the page of the window's
    // stack it belongs to (undefined where the window has no stack).
    property bool covered: false
    property var page: undefined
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
    modal: !covered
    dim: !covered
    focus: true
    padding: 0
    closePolicy: barrierDismissible && !covered ? (T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape) : T.Popup.NoAutoClose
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

    // The popup's own item (the parent of its background and content) is what draws and takes
    // input; hiding it leaves the popup open. A covered popup also holds no area, so the overlay
    // lets every tap where it stands through to the page on top.
    readonly property Item noArea: Item { width: 0; height: 0 }
    onCoveredChanged: {
        const item = root.contentItem ? root.contentItem.parent : null
        if (item) {
            item.visible = !root.covered
            item.containmentMask = root.covered ? root.noArea : null
        }
        if (!root.covered && root.opened)
            root.forceActiveFocus()
    }

    onClosed: {
        if (!root.answered) {
            root.answered = true
            root.finished("")
        }
    }
}
