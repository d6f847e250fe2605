import QtQuick
import QtQuick.Controls
import Vurn.Shell

// The window's screen stack: the home shell at its root, pages pushed over it by route, and
// the whole stack replaced by a new home shell when the program returns home. The window's
// overlay host follows it: a pushed page covers the dialogs and sheets of the pages beneath it.
Item {
    id: root
    objectName: "rootStack"

    readonly property alias stack: stack

    onWidthChanged: AppRoot.setScreenSize(width, height)
    onHeightChanged: AppRoot.setScreenSize(width, height)
    Component.onCompleted: AppRoot.setScreenSize(width, height)

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: myApp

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
            stack.push(page, properties, immediate ? StackView.Immediate : StackView.PushTransition)
        }
        function onResetRequested() {
            stack.clear(StackView.Immediate)
            stack.push(myApp, {}, StackView.Immediate)
        }
    }
}
