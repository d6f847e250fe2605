import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Shell

// The window's screen stack: the home shell at its root, pages pushed over it by route, and
// the whole stack replaced by a new home shell when the program returns home. A pushed page
// covers the dialogs and sheets open beneath it (PageStack).
Item {
    id: root
    objectName: "rootStack"

    readonly property alias stack: stack
    // The window's overlay host.
    property Item overlay: null

    onWidthChanged: AppRoot.setScreenSize(width, height)
    onHeightChanged: AppRoot.setScreenSize(width, height)
    Component.onCompleted: AppRoot.setScreenSize(width, height)

    PageStack {
        id: stack
        anchors.fill: parent
        initialItem: myApp
        overlay: root.overlay

        // A pushed screen grows from the centre.
        pushEnter: Transition {
            NumberAnimation { property: "scale"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        }
        pushExit: Transition {}
        popEnter: Transition {}
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
        }
    }

    Component {
        id: myApp
        MyApp {}
    }

    Connections {
        target: AppRoot
        function onPushRequested(page, properties, immediate) {
            stack.pushPage(page, properties, immediate)
        }
        function onResetRequested() {
            stack.resetTo(myApp)
        }
    }
}
