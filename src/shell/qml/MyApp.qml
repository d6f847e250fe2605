import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Shell

// The home shell: the no-connection screen, the splash, the pairing screen, or the tab screens
// of the member and the mode under the floating bottom bar. HomeShell decides which.
Page {
    id: root
    objectName: "myApp"

    readonly property alias shell: shell

    HomeShell {
        id: shell
    }

    // Loads the page of what the shell shows, when it is another one than the loader holds. A
    // screen's file, and every type it uses, loads only when the screen is first shown: the
    // window's first frame waits for the splash alone.
    function showCurrent() {
        if (String(content.source) === String(shell.page))
            return
        if (String(shell.page) === "")
            content.source = ""
        else
            content.setSource(shell.page, shell.pageProperties)
    }

    background: Rectangle { color: Theme.screenBackground }

    Loader {
        id: content
        objectName: "shellContent"
        anchors.fill: parent
        Component.onCompleted: root.showCurrent()
        onLoaded: root.reserveFoot()
    }

    Connections {
        target: shell
        function onChanged() { root.showCurrent() }
    }

    // The tab bar is made when the tabs first show (not for the splash of the first frame).
    Loader {
        id: bottomBarLoader
        active: shell.view === HomeShell.Tabs
        visible: active
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: CompleteBottomBar {
            objectName: "shellBottomBar"
            icons: shell.icons.map(name => Icons[name])
            selectedIndex: shell.tabIndex
            itemSpacing: shell.itemSpacing
            activeColor: Theme.onSecondary
            hasLongPress: shell.hasLongPress
            onItemTapped: index => shell.selectTab(index)
            onItemLongPressed: index => shell.longPressTab(index)
        }
    }

    // A screen that keeps its foot clear of the bar learns what the bar covers. A screen without
    // the property is left alone (it is asked whether it has one, never written to), and the
    // value is written, not bound, so writing it wakes nothing here again.
    readonly property real barReserve: bottomBarLoader.item && shell.icons.length > 0 ? bottomBarLoader.item.height : 0
    function reserveFoot() {
        const item = content.item
        if (item && ("bottomReserve" in item))
            item.bottomReserve = root.barReserve
    }
    onBarReserveChanged: root.reserveFoot()

    // The device's connection state over whatever the shell shows (the sign-in waiting for the
    // service to answer).
    Rectangle {
        objectName: "connectionNote"
        visible: shell.connectionNote !== ""
        z: 1
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: noteText.width + 32
        height: noteText.implicitHeight + 16
        radius: 8
        color: Theme.error
        MyText {
            id: noteText
            objectName: "connectionNoteText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 64)
            horizontalAlignment: Text.AlignHCenter
            text: shell.connectionNote
            // White reads on the error red of either theme.
            color: "white"
            fontSize: 14
            lineHeightPx: 20
            fontWeight: Font.Medium
        }
    }

    Shortcut {
        sequences: [StandardKey.Back]
        onActivated: shell.back()
    }
    Keys.onBackPressed: shell.back()
}
