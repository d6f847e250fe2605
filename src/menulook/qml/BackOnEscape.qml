import QtQuick
import QtQuick.Controls

// Escape does what the page's back arrow does, while the page is the top of its stack (a dialog
// or sheet over it takes Escape first and closes).
Shortcut {
    id: root

    // The page the shortcut belongs to.
    required property Item page
    // What the page's back arrow does; none: go back one page.
    property var action: null

    sequences: [StandardKey.Cancel]
    enabled: root.page !== null && root.page.StackView.status === StackView.Active
    onActivated: {
        if (typeof root.action === "function")
            root.action()
        else if (root.page.StackView.view)
            root.page.StackView.view.pop()
    }
}
