import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Ordering
import Vurn.Restaurants
import Vurn.Reports
import Vurn.Account
import Vurn.Manager
import Vurn.Devices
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

    // The page of each tab screen (HomeShell.Screen).
    function screenComponent(screen) {
        switch (screen) {
        case HomeShell.HomeNew: return homeNew
        case HomeShell.RestaurantWidget: return restaurantWidget
        case HomeShell.ReportWidgetV2: return reportWidget
        case HomeShell.Notifications: return notifications
        case HomeShell.Settings: return settings
        case HomeShell.ManagerWidget: return managerWidget
        case HomeShell.ChefWidget: return chefWidget
        case HomeShell.MenuWidget: return menuWidget
        default: return null
        }
    }

    function componentOf(view, screen) {
        switch (view) {
        case HomeShell.NoInternet: return noInternet
        case HomeShell.Splash: return splash
        case HomeShell.QrScreen: return qrScreen
        default: return root.screenComponent(screen)
        }
    }

    background: Rectangle { color: Theme.screenBackground }

    Loader {
        id: content
        objectName: "shellContent"
        anchors.fill: parent
        sourceComponent: root.componentOf(shell.view, shell.currentScreen)
    }

    CompleteBottomBar {
        objectName: "shellBottomBar"
        visible: shell.view === HomeShell.Tabs
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        icons: shell.icons.map(name => Icons[name])
        selectedIndex: shell.tabIndex
        itemSpacing: shell.itemSpacing
        activeColor: Theme.onSecondary
        hasLongPress: shell.hasLongPress
        onItemTapped: index => shell.selectTab(index)
        onItemLongPressed: index => shell.longPressTab(index)
    }

    Shortcut {
        sequences: [StandardKey.Back]
        onActivated: shell.back()
    }
    Keys.onBackPressed: shell.back()

    Component { id: noInternet; NoInternet {} }
    Component { id: splash; SplashWidget {} }
    Component { id: qrScreen; QrScreen {} }
    Component { id: homeNew; HomeNew {} }
    Component { id: restaurantWidget; RestaurantWidget {} }
    Component { id: reportWidget; ReportWidgetV2 { showBackButton: false } }
    Component { id: notifications; Notifications { showBackButton: false } }
    Component { id: settings; Settings { showBackButton: false; branchId: ""; text: "" } }
    Component { id: managerWidget; ManagerWidget {} }
    Component { id: chefWidget; ChefWidget {} }
    Component { id: menuWidget; MenuWidget { branchId: ""; memberSale: null; showBackButton: false; isKiosk: true } }
}
