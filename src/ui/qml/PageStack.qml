import QtQuick
import QtQuick.Controls

// A stack of pages whose pushed page covers the dialogs and sheets open at the time, as it covers
// the pages beneath it: they stay open on the overlay host, hidden, and show again when the page
// is popped; when the stack is replaced they close with no answer.
StackView {
    id: root

    // The window's overlay host (null: dialogs are left as they are).
    property Item overlay: null

    // Pushes a page, with its transition or at once.
    function pushPage(page, properties, immediate) {
        if (root.overlay)
            root.overlay.coverOpen(root.depth + 1)
        return root.push(page, properties ?? {}, immediate ? StackView.Immediate : StackView.PushTransition)
    }

    // Replaces every page by one, at once.
    function resetTo(page, properties) {
        if (root.overlay)
            root.overlay.closeCovered()
        root.clear(StackView.Immediate)
        return root.push(page, properties ?? {}, StackView.Immediate)
    }

    onDepthChanged: if (root.overlay) root.overlay.followDepth(root.depth)
}
