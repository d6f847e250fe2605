import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Core

// The layer of the window on which every dialog and sheet opens. The window puts one over its
// whole content; it shows what OverlayBridge asks for and reports each answer back.
Item {
    id: root
    objectName: "overlayHost"

    anchors.fill: parent
    z: 1000

    property var popups: ({})

    // The component of each dialog file, made when a dialog of it first opens: the window's
    // first frame waits for no dialog (nor for what their files import).
    property var components: ({})

    // The update's progress dialog, open while the shared UpdateProgress state says so.
    property int updateDialogId: 0

    function followUpdate() {
        if (UpdateProgress.open && root.updateDialogId === 0) {
            root.updateDialogId = OverlayBridge.openKind(OverlayBridge.Update, {}, false)
        } else if (!UpdateProgress.open && root.updateDialogId !== 0) {
            const id = root.updateDialogId
            root.updateDialogId = 0
            OverlayBridge.close(id)
        }
    }

    Component.onCompleted: followUpdate()

    // The window's page stack, when it has one. Each dialog belongs to the page on top when it
    // opened (taken once the opening has run its course, so a dialog that a page opens while it
    // is pushed is that page's own). A page pushed over that page covers the dialog: it stays
    // open, hidden, and shows again when its page is back on top. When its page leaves the stack
    // while it is covered (the program went home), it closes with no answer.
    property var stack: null

    function belong(id, popup) {
        Qt.callLater(() => {
            if (root.stack && root.popups[id] === popup) {
                popup.page = root.stack.currentItem
                root.followStack()
            }
        })
    }

    function followStack() {
        if (!root.stack)
            return
        const current = root.stack.currentItem
        const covered = []
        for (const id in root.popups) {
            const popup = root.popups[id]
            if (!popup || popup.page === undefined)
                continue
            const page = popup.page
            const stacked = page !== null && root.stack.find(item => item === page, StackView.DontLoad) !== null
            if (stacked && page !== current)
                popup.covered = true
            else if (!stacked && popup.covered)
                covered.push(popup)
            else
                popup.covered = false
        }
        for (const popup of covered)
            popup.finish("")
    }

    Connections {
        target: root.stack
        function onCurrentItemChanged() {
            root.followStack()
        }
    }

    // The dialog that is open under an id, or null.
    function popup(id) {
        return root.popups[id] ?? null
    }

    function show(id, kind, properties, barrierDismissible) {
        const source = OverlayKinds.source(kind)
        let component = root.components[source]
        if (!component) {
            component = Qt.createComponent(source)
            if (component.status === Component.Ready)
                root.components[source] = component
        }
        if (component.status !== Component.Ready) {
            console.warn("overlay: cannot open", kind, component.errorString())
            OverlayBridge.answer(id, "")
            return
        }
        const initial = { overlayId: id, barrierDismissible: barrierDismissible }
        for (const key in properties) {
            if (properties[key] !== undefined && properties[key] !== null)
                initial[key] = properties[key]
        }
        const popup = component.createObject(root, initial)
        if (!popup) {
            OverlayBridge.answer(id, "")
            return
        }
        root.popups[id] = popup
        popup.finished.connect(answer => {
            delete root.popups[id]
            OverlayBridge.answer(id, answer)
        })
        popup.closed.connect(() => popup.destroy())
        popup.open()
        root.belong(id, popup)
    }

    Connections {
        target: OverlayBridge
        function onOpenRequested(id, kind, properties, barrierDismissible) {
            root.show(id, kind, properties, barrierDismissible)
        }
        function onCloseRequested(id) {
            const popup = root.popup(id)
            if (popup)
                popup.finish("")
        }
        // The update dialog closed some other way: the update is over.
        function onAnswered(id, answer) {
            if (id === root.updateDialogId) {
                root.updateDialogId = 0
                UpdateProgress.close()
            }
        }
    }

    Connections {
        target: UpdateProgress
        function onChanged() {
            root.followUpdate()
        }
    }
}
