import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// The ordering menu of a branch: the app bar, the group selector, the category chips, the
// product cards and the footer with the cart. A kiosk whose branch takes no pickup orders shows
// it as its only screen. MenuWidgetModel decides; this page lays out and forwards taps.
Page {
    id: root
    objectName: "menuWidget"

    // The branch whose menu is shown ("" for the kiosk's own branch), the order being changed
    // (none for a new order), the back button and the kiosk's bar.
    property string branchId: ""
    property var memberSale: null
    property bool showBackButton: false
    property bool isKiosk: false
    // The answer the screen closes with ("refresh" from the back button; "" for none).
    property string result: ""
    readonly property alias model: menu

    // The screen left its stack, with its answer.
    signal closed(string result)

    // Closes the screen with an answer.
    function close(answer) {
        root.result = answer
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    MenuWidgetModel {
        id: menu
        branchId: root.branchId
        memberSaleId: root.memberSale ? (root.memberSale.id || "") : ""
        showBackButton: root.showBackButton
        kiosk: root.isKiosk
        screenWidth: root.width > 0 ? root.width : 1280
        screenHeight: root.height > 0 ? root.height : 800
        onCloseRequested: answer => root.close(answer)
    }

    // A page pushed above the menu closed.
    onVisibleChanged: if (visible) menu.shownAgain()
    Component.onCompleted: Qt.callLater(menu.open)

    background: Rectangle { color: menu.backgroundColor }

    header: RestaurantsAppBar {
        objectName: "menuAppBar"
        name: menu.title
        subTitle: menu.subtitle
        titleWidth: menu.titleWidth
        showBackButton: root.showBackButton
        backgroundColor: Theme.onBackground
        logo: Component {
            LogoWidget {
                imageUrl: menu.logoUrl
                margin: 8
            }
        }
        backButton: Component {
            MyBackButton {
                objectName: "menuBackButton"
                tapAction: () => menu.back()
            }
        }
        actions: [
            Column {
                objectName: "menuMaker"
                visible: menu.showMaker
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                rightPadding: 12
                Label { text: "Developed by Vurn"; font.pixelSize: 10; color: Theme.outline }
                Row {
                    visible: menu.supportPhone !== ""
                    spacing: 4
                    SvgIcon { source: Icons.phone; size: 12 }
                    Label { text: menu.supportPhone; font.pixelSize: 10; color: Theme.outline }
                }
            },
            Rectangle {
                objectName: "menuLanguage"
                visible: menu.showLanguage
                width: 42; height: 42; radius: 8
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                color: "#E6E8EC"
                Image { anchors.centerIn: parent; source: menu.flagSource; sourceSize.width: 30; sourceSize.height: 30 }
                TapHandler { onTapped: menu.openLanguage() }
            },
            Button {
                objectName: "menuVip"
                visible: menu.showVip
                title: "VIP"
                hideShape: true
                onTapped: menu.openVip()
            },
            MyIconButton {
                objectName: "menuSettings"
                visible: menu.showSettings
                icon.source: Icons.settings
                onTapped: menu.openSettings()
            },
            MyIconButton {
                objectName: menu.isFullScreen ? "btn-menu-minimize" : "btn-menu-maximize"
                visible: menu.showFullScreen
                icon.source: menu.isFullScreen ? Icons.chevronDown : Icons.chevronUp
                onTapped: menu.toggleFullScreen()
            },
            MyIconButton {
                objectName: "menuModeSwitch"
                visible: menu.showModeSwitch
                icon.source: Icons.kiosk
                onTapped: menu.openModeSwitch()
            }
        ]
    }

    // Every movement and hover over the screen, and every tap no control takes, sets the idle
    // countdown back.
    HoverHandler { onPointChanged: menu.touch() }
    TapHandler { onTapped: menu.touch() }

    Item {
        id: body
        anchors.fill: parent
        anchors.bottomMargin: menu.footerHeight

        // Normal arrangement: the header (search, groups, categories) above the products.
        ColumnLayout {
            anchors.fill: parent
            visible: !menu.vertical
            spacing: 0

            MenuWidgetSearch {
                objectName: "menuSearch"
                visible: menu.searchVisible
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                Layout.leftMargin: menu.groupPadding
                Layout.rightMargin: menu.groupPadding
                model: menu
                z: 2
            }
            MenuGroupHeader {
                objectName: "menuGroups"
                visible: menu.hasGroups
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? menu.strip.menuHeight : 0
                strip: menu.strip
                longPressable: menu.groupLongPress
                onGroupTapped: row => menu.tapGroup(row)
                onGroupLongPressed: row => menu.tapGroupLongPress(row)
            }
            // The chips' row, drawn over the product area (whose cards may reach above it).
            Rectangle {
                visible: menu.hasCategories
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? categoryBar.implicitHeight + 12 : 0
                color: menu.backgroundColor
                z: 1
                MenuCategoryBar {
                    id: categoryBar
                    objectName: "menuCategories"
                    anchors.fill: parent
                    anchors.topMargin: 6
                    anchors.bottomMargin: 6
                    anchors.leftMargin: menu.productPadding
                    categories: menu.categories
                    onCategoryTapped: row => menu.tapCategory(row)
                }
            }
            MenuWidgetProducts {
                objectName: "menuProducts"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: menu
                active: !menu.vertical
            }
        }

        // Vertical arrangement: a column of group tiles beside the products.
        RowLayout {
            anchors.fill: parent
            visible: menu.vertical
            spacing: 0
            ListView {
                objectName: "menuGroupColumn"
                Layout.preferredWidth: root.width / 7
                Layout.fillHeight: true
                model: menu.vertical ? menu.strip : null
                clip: true
                delegate: Item {
                    id: groupCell
                    required property int index
                    required property string name
                    required property string svgUrl
                    required property bool iconEmpty
                    required property bool selected
                    required property int qty
                    width: ListView.view.width
                    height: Math.max(0, root.width / 7 - menu.groupPadding) + menu.groupPadding
                    MenuGroupGrid {
                        x: menu.groupPadding
                        width: parent.width - 2 * menu.groupPadding
                        height: parent.height - menu.groupPadding
                        name: groupCell.name
                        svgUrl: groupCell.svgUrl
                        iconEmpty: groupCell.iconEmpty
                        selected: groupCell.selected
                        qty: groupCell.qty
                        accent: menu.strip.iconAccent
                        cornerRadius: menu.strip.radius
                        iconSize: menu.strip.iconSize
                        nameSize: menu.strip.nameSize
                        badgeInset: menu.strip.badgeInset
                        longPressable: menu.groupLongPress
                        onTapped: menu.tapGroup(groupCell.index)
                        onLongPressed: menu.tapGroupLongPress(groupCell.index)
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: menu.hasCategories ? sideCategoryBar.implicitHeight + menu.productPadding / 2 + 6 : 0
                    visible: menu.hasCategories
                    color: menu.backgroundColor
                    z: 1
                    MenuCategoryBar {
                        id: sideCategoryBar
                        anchors.fill: parent
                        anchors.leftMargin: menu.productPadding / 2
                        anchors.topMargin: menu.productPadding / 2
                        anchors.bottomMargin: 6
                        categories: menu.categories
                        onCategoryTapped: row => menu.tapCategory(row)
                    }
                }
                MenuWidgetProducts {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: menu
                    active: menu.vertical
                }
            }
        }
    }

    MenuFooter {
        objectName: "menuFooter"
        visible: menu.showFooter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(menu.footerHeight, implicitHeight)
        model: menu
    }
}
