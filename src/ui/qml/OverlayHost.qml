import QtQuick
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

    readonly property var kinds: ({
        "info": infoDialog,
        "yesNo": yesNoDialog,
        "loading": loadingDialog,
        "loadingDtb": loadingDialogDtb,
        "number": numberDialog,
        "conus": conusNumberDialog,
        "pin": pinDialog,
        "languageSheet": languageSheet,
        "masterSheet": masterSheet,
        "update": updateDialog
    })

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

    // A page pushed over the dialogs that are open now covers them (the page stack calls this
    // just before it pushes the page that will be at `depth`): they stay open underneath, hidden,
    // as the pages beneath it are. Dialogs the new page opens itself are not covered.
    function coverOpen(depth) {
        for (const id in root.popups) {
            const popup = root.popups[id]
            if (popup && popup.coveredBy === 0)
                popup.coveredBy = depth
        }
    }

    // The page stack is now `depth` deep: a dialog shows again once the page that covered it
    // has gone.
    function followDepth(depth) {
        for (const id in root.popups) {
            const popup = root.popups[id]
            if (!popup || popup.coveredBy === 0)
                continue
            if (depth < popup.coveredBy)
                popup.coveredBy = 0
            popup.covered = popup.coveredBy !== 0 && depth >= popup.coveredBy
        }
    }

    // The pages beneath the top are gone (the program went home): the dialogs they covered go
    // with them, with no answer.
    function closeCovered() {
        const covered = Object.values(root.popups).filter(popup => popup && popup.coveredBy !== 0)
        for (const popup of covered)
            popup.finish("")
    }

    // The dialog that is open under an id, or null.
    function popup(id) {
        return root.popups[id] ?? null
    }

    function show(id, kind, properties, barrierDismissible) {
        let component = root.kinds[kind] ?? Qt.createComponent(kind)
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

    Component { id: infoDialog; InfoDialog {} }
    Component { id: yesNoDialog; YesNoDialog {} }
    Component { id: loadingDialog; LoadingDialog {} }
    Component { id: loadingDialogDtb; LoadingDialogDtb {} }
    Component { id: numberDialog; NumberDialog {} }
    Component { id: conusNumberDialog; ConusNumberDialog {} }
    Component { id: pinDialog; PinDialog {} }
    Component { id: languageSheet; LanguageSheet {} }
    Component { id: masterSheet; MasterSheet {} }
    Component { id: updateDialog; UpdateDialog {} }
}
