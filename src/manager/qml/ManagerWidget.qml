import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// The manager's and waiter's home: the branch of the device's role, the entries into the sales,
// staff, kitchen and inventory screens, the branch's hours and intake, and the device's actions.
// Layout over ManagerHomeModel.
Page {
    id: root
    objectName: "managerWidget"

    readonly property alias model: home
    readonly property color danger: "#DDD10606"

    ManagerHomeModel { id: home }

    // Start-up runs once the first frame is drawn.
    Component.onCompleted: Qt.callLater(home.open)

    background: Rectangle { color: Theme.background }

    header: RestaurantsAppBar {
        objectName: "managerAppBar"
        name: home.title
        subTitle: home.subtitle
        titleWidth: Math.max(120, root.width - 150)
        logo: Component {
            LogoWidget {
                objectName: "managerLogo"
                imageUrl: home.logoUrl
                visible: home.hasBranch
            }
        }
        actions: [
            MyIconButton {
                objectName: home.fullScreen ? "btn-manager-minimize" : "btn-manager-maximize"
                icon.source: home.fullScreen ? Icons.asset("fullscreen-exit") : Icons.asset("fullscreen")
                onTapped: home.toggleFullScreen()
            },
            MyIconButton {
                objectName: "btn-manager-role"
                visible: home.roleSwitch
                icon.source: Icons.asset("swap")
                onTapped: home.openRoleSheet()
            }
        ]
    }

    // The icon of a row, by its key (an intake row's follows its switch).
    function iconOf(key, checked) {
        switch (key) {
        case "isPickup": return checked ? Icons.asset("takeaway") : Icons.closeCircle
        case "isDelivery": return checked ? Icons.asset("location") : Icons.closeCircle
        case "sale": return Icons.receipt
        case "vip_sale": return Icons.asset("fork-spoon-new")
        case "inventory": return Icons.asset("folder")
        case "human_resources": return Icons.person
        case "workers": return Icons.person
        case "workplace": return Icons.briefcase
        case "time_balance": return Icons.asset("clock")
        case "time_registration": return Icons.calendar
        case "order": return Icons.asset("chef-hat")
        case "paid": return Icons.card
        case "ready": return Icons.check
        case "completed": return Icons.checkCircle
        case "settings": return Icons.settings
        case "product": return Icons.asset("fork-spoon-new")
        case "menu_plan": return Icons.calendar
        case "open_or_close_hour": return Icons.asset("clock")
        case "pickupTime": return Icons.asset("clock")
        case "deliveryTime": return Icons.asset("clock")
        case "report": return Icons.chart
        case "sales_product": return Icons.asset("trending-up")
        case "sales_revenue": return Icons.asset("wallet")
        case "dark_mode": return Icons.asset("moon")
        case "change_language": return Icons.asset("globe")
        case "detach": return Icons.asset("remove")
        case "logout": return Icons.logout
        }
        return Icons.info
    }

    function titleOf(key) {
        if (key === "dark_mode")
            return "Dark mode"
        if (key === "detach")
            return "Төхөөрөмжийг салгах"
        return Lang.get(key, Lang.language)
    }

    ListView {
        id: list
        objectName: "managerList"
        anchors.fill: parent
        topMargin: 12
        bottomMargin: 24
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        spacing: 0
        model: home.rows

        delegate: Item {
            id: row
            required property var record
            readonly property string key: record.key
            readonly property string kind: record.kind
            readonly property bool inGroup: record.group !== ""

            objectName: "managerRow-" + key
            width: Math.min(list.width, 640)
            x: (list.width - width) / 2
            height: kind === "footer" ? footer.implicitHeight + 32 : tile.implicitHeight

            DefaultTile {
                id: tile
                objectName: "managerTile-" + row.key
                visible: row.kind !== "footer"
                x: row.inGroup ? 32 : 16
                width: row.width - x - 16
                tileWidth: row.width - (row.inGroup ? 48 : 32)
                marginBottom: row.inGroup ? 2 : 6
                borderRadius: row.inGroup ? 0 : 8
                leadingType: "icon"
                leadingSize: 44
                leadingGap: 12
                leadingIcon: root.iconOf(row.key, row.record.checked)
                leadingIconColor: row.kind === "danger" ? root.danger : Theme.orange
                title: root.titleOf(row.key)
                titleColor: row.kind === "danger" ? root.danger : Theme.outline
                titlePaddingTop: 12
                titlePaddingBottom: 12
                showTrailingIcon: row.kind === "link" || row.kind === "group"
                trailingIcon: row.kind === "group" ? (row.record.open ? Icons.chevronUp : Icons.chevronDown)
                                                   : Icons.chevronRight
                trailingWidth: row.kind === "hours" ? 130
                             : row.kind === "language" ? 60
                             : (row.kind === "switch" || row.kind === "theme") ? 64 : 0
                trailing: row.kind === "hours" || row.kind === "language" ? valueText
                        : row.kind === "switch" ? intakeSwitch
                        : row.kind === "theme" ? themeSwitch : null
                onTapped: if (row.kind !== "switch" && row.kind !== "theme") home.tap(row.key)
                onTrailingTapped: home.tap(row.key)

                Component {
                    id: valueText
                    TileTrailingText {
                        objectName: "managerValue-" + row.key
                        text: row.kind === "language" ? Lang.language.toUpperCase() : row.record.trailing
                    }
                }
                Component {
                    id: intakeSwitch
                    MySwitch {
                        objectName: "managerSwitch-" + row.key
                        value: row.record.checked
                        onToggledTo: on => row.key === "isPickup" ? home.setPickup(on) : home.setDelivery(on)
                    }
                }
                Component {
                    id: themeSwitch
                    MySwitch {
                        objectName: "managerSwitch-dark_mode"
                        value: Theme.dark
                        onToggledTo: home.tap("dark_mode")
                    }
                }
            }

            CopyRight {
                id: footer
                visible: row.kind === "footer"
                y: 16
                width: row.width
            }
        }
    }

    PullToRefresh {
        objectName: "managerPull"
        flickable: list
        refreshing: home.refreshing
        onRefresh: home.refresh()
    }
}
