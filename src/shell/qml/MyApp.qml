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

    // The file of each tab screen (HomeShell.Screen) and its starting values. A screen's file,
    // and every type it uses, loads only when the screen is first shown: the window's first
    // frame waits for the splash alone.
    function screenSource(screen) {
        switch (screen) {
        case HomeShell.HomeNew: return { url: "qrc:/Vurn/Ordering/qml/HomeNew.qml", properties: {} }
        case HomeShell.RestaurantWidget: return { url: "qrc:/Vurn/Restaurants/qml/RestaurantWidget.qml", properties: {} }
        case HomeShell.ReportWidgetV2: return { url: "qrc:/Vurn/Reports/qml/ReportWidgetV2.qml", properties: { showBackButton: false } }
        case HomeShell.Notifications: return { url: "qrc:/Vurn/Account/qml/Notifications.qml", properties: { showBackButton: false } }
        case HomeShell.Settings: return { url: "qrc:/Vurn/Account/qml/Settings.qml", properties: { showBackButton: false, branchId: "", text: "" } }
        case HomeShell.ManagerWidget: return { url: "qrc:/Vurn/Manager/qml/ManagerWidget.qml", properties: {} }
        case HomeShell.ChefWidget: return { url: "qrc:/Vurn/Devices/qml/ChefWidget.qml", properties: {} }
        case HomeShell.MenuWidget: return { url: "qrc:/Vurn/Ordering/qml/MenuWidget.qml", properties: { branchId: "", memberSale: null, showBackButton: false, isKiosk: true } }
        default: return { url: "", properties: {} }
        }
    }

    function sourceOf(view, screen) {
        switch (view) {
        case HomeShell.NoInternet: return { url: "qrc:/Vurn/Shell/qml/NoInternet.qml", properties: {} }
        case HomeShell.Splash: return { url: "qrc:/Vurn/Shell/qml/SplashWidget.qml", properties: {} }
        case HomeShell.QrScreen: return { url: "qrc:/Vurn/Ordering/qml/QrScreen.qml", properties: {} }
        default: return root.screenSource(screen)
        }
    }

    // Loads the screen of the shell's view, when it is another one than the loader holds.
    function showCurrent() {
        const next = root.sourceOf(shell.view, shell.currentScreen)
        if (String(content.source) === next.url)
            return
        if (next.url === "")
            content.source = ""
        else
            content.setSource(next.url, next.properties)
    }

    background: Rectangle { color: Theme.screenBackground }

    Loader {
        id: content
        objectName: "shellContent"
        anchors.fill: parent
        Component.onCompleted: root.showCurrent()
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

    // A screen that keeps its foot clear of the bar learns what the bar covers. Whether it has
    // the property is asked without reading it, so the value written does not wake "when" again.
    Binding {
        target: content.item
        property: "bottomReserve"
        value: bottomBarLoader.item && shell.icons.length > 0 ? bottomBarLoader.item.height : 0
        when: content.item !== null && ("bottomReserve" in content.item)
    }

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
            color: Theme.onError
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
