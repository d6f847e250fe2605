import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The settings tab, also pushed by the kiosk as a page with a back button and its branch. The
// app bar offers the sales workbook, the card terminal settlement and the mode switch; the rows
// show by mode and sign-in (SettingsModel.rows). Long presses: the member card opens the
// inventory and the language row the printer test page (staff modes only); the footer opens the
// icon catalogue. SettingsModel decides; this page lays it out.
Page {
    id: root
    objectName: "settings"

    // Shown as a pushed page with a back button; the home shell's tab leaves it false.
    property bool showBackButton: false
    // The branch whose sales the workbook download asks for; "" in the home shell's tab.
    property string branchId: ""
    property string text: ""
    // What the home shell's tab bar covers at the foot: the body keeps that room below the
    // footer, so the footer scrolls fully into view above the bar.
    property real bottomReserve: 0
    // What the page answers its opener when it leaves ("refresh" from its back button).
    property string result: ""
    signal closed(string result)

    readonly property alias model: settings

    StackView.onRemoved: root.closed(root.result)

    SettingsModel {
        id: settings
        showBackButton: root.showBackButton
        branchId: root.branchId
        onCloseRequested: (result) => {
            root.result = result
            if (root.StackView.view)
                root.StackView.view.pop()
        }
    }

    function has(row) { return settings.rows.indexOf(row) >= 0 }
    // The red of the detach and sign-out rows, lighter on the dark theme.
    readonly property color danger: Theme.dark ? "#FF7B7B" : Theme.errorRed

    background: Rectangle { color: Theme.screenBackground }

    // A bold text button of the app bar.
    component BarTextButton: T.AbstractButton {
        id: bar
        property string label
        implicitHeight: 56
        implicitWidth: barText.implicitWidth + 16
        background: Rectangle { color: bar.pressed ? Qt.rgba(0, 0, 0, 0.12) : "transparent" }
        contentItem: MyText {
            id: barText
            text: bar.label
            fontWeight: 700
            fontSize: 14
            lineHeightPx: 20
            maxLines: 1
            wrapMode: Text.NoWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // A box of rows with thin lines between them; each box says when one of its rows shows.
    component Block: Rectangle {
        default property alias content: blockColumn.data
        Layout.fillWidth: true
        implicitHeight: blockColumn.implicitHeight
        radius: 8
        color: Theme.onBackground
        Column {
            id: blockColumn
            width: parent.width
        }
    }
    component Line: Rectangle {
        width: parent ? parent.width - 32 : 0
        x: 16
        height: 1
        color: Theme.outlineVariant
        opacity: 0.25
    }
    component SettingsRow: DefaultTile {
        width: parent ? parent.width : 0
        hasBackgroundColor: false
        marginBottom: 0
        leadingType: "icon"
        leadingIconColor: Theme.outline
    }

    header: PageAppBar {
        objectName: "settingsAppBar"
        title: settings.title
        showBackButton: root.showBackButton
        centerTitle: false
        backButton: Component {
            MyBackButton {
                objectName: "settingsBack"
                tapAction: function () { settings.back() }
            }
        }
        actions: [
            BarTextButton {
                objectName: "downloadReport"
                label: Lang.get("download_report", Lang.language)
                onClicked: settings.downloadReport()
            },
            BarTextButton {
                objectName: "settlement"
                label: Lang.get("settlement", Lang.language)
                onClicked: settings.settle()
            },
            T.AbstractButton {
                id: modeButton
                objectName: "modeSwitch"
                implicitWidth: 52
                implicitHeight: 56
                onClicked: settings.switchMode()
                background: Rectangle { color: modeButton.pressed ? Qt.rgba(0, 0, 0, 0.12) : "transparent" }
                contentItem: Item {
                    SvgIcon {
                        anchors.centerIn: parent
                        source: Icons.asset("swap")
                        size: 30
                        color: Theme.outline
                    }
                }
            }
        ]
    }

    Flickable {
        id: body
        objectName: "settingsBody"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32 + root.bottomReserve
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(16, (body.width - width) / 2)
            y: 16
            width: Math.min(body.width - 32, 640)
            spacing: 16

            // The member card, or the sign-in button.
            Block {
                visible: root.has("memberCard")
                SettingsRow {
                    objectName: "profileRow"
                    visible: root.has("memberCard")
                    leadingType: settings.memberImage !== "" ? "networkImage" : "svg"
                    svg: "user-check-icon"
                    image: settings.memberImage
                    title: settings.memberTitle
                    titleFontWeight: 600
                    showTrailingIcon: true
                    onTapped: settings.openProfile()
                    onLongPressed: settings.openInventory()
                }
            }
            Button {
                objectName: "loginRow"
                visible: root.has("login")
                Layout.fillWidth: true
                title: Lang.get("login", Lang.language).toUpperCase()
                backgroundColor: Theme.secondary
                fontColor: "white"
                fontWeight: 700
                mainAxisAlignment: "center"
                mainAxisSize: "max"
                onTapped: settings.openLogin()
            }

            // The member's account.
            Block {
                visible: root.has("orderHistory")
                SettingsRow {
                    objectName: "orderHistoryRow"
                    visible: root.has("orderHistory")
                    leadingIcon: Icons.receipt
                    title: Lang.get("order_history", Lang.language)
                    showTrailingIcon: true
                    onTapped: settings.openOrderHistory()
                }
                Line { visible: root.has("wallet") }
                SettingsRow {
                    objectName: "walletRow"
                    visible: root.has("wallet")
                    leadingIcon: Icons.asset("wallet")
                    title: Lang.get("wallet", Lang.language)
                    showTrailingIcon: true
                    onTapped: settings.openWallet()
                }
                Line { visible: root.has("vat") }
                SettingsRow {
                    objectName: "vatRow"
                    visible: root.has("vat")
                    leadingIcon: Icons.card
                    title: Lang.get("vat_connect", Lang.language)
                    showTrailingIcon: true
                    onTapped: settings.openVat()
                }
            }

            // Language with the theme, or in kiosk mode with the menu orientation.
            Block {
                SettingsRow {
                    objectName: "languageRow"
                    leadingIcon: Icons.asset("globe")
                    title: Lang.get("change_language", Lang.language)
                    trailingWidth: 40
                    trailing: Component {
                        MyText {
                            objectName: "languageCode"
                            text: settings.languageCode
                            fontWeight: 600
                            fontSize: 14
                            horizontalAlignment: Text.AlignRight
                        }
                    }
                    onTapped: settings.openLanguage()
                    onLongPressed: settings.openPrinterPage()
                }
                Line { visible: root.has("darkMode") || root.has("orientation") }
                SettingsRow {
                    objectName: "darkModeRow"
                    visible: root.has("darkMode")
                    leadingIcon: Theme.dark ? Icons.asset("moon") : Icons.asset("sun")
                    title: "Dark mode"
                    trailingWidth: 56
                    trailing: Component {
                        MySwitch {
                            objectName: "darkModeSwitch"
                            value: Theme.dark
                            onToggledTo: settings.toggleTheme()
                        }
                    }
                }
                SettingsRow {
                    objectName: "orientationRow"
                    visible: root.has("orientation")
                    leadingIcon: settings.vertical ? Icons.asset("kiosk") : Icons.asset("swap")
                    title: settings.orientationTitle
                    trailingWidth: 56
                    trailing: Component {
                        MySwitch {
                            objectName: "orientationSwitch"
                            value: settings.vertical
                            onToggledTo: settings.toggleVertical()
                        }
                    }
                }
            }

            // The help group.
            Block {
                visible: root.has("help")
                SettingsRow {
                    objectName: "termsRow"
                    visible: root.has("help")
                    leadingIcon: Icons.info
                    title: Lang.get("term_and_condition", Lang.language)
                    showTrailingIcon: true
                    onTapped: settings.openTerms()
                }
                Line { visible: root.has("help") }
                SettingsRow {
                    objectName: "supportRow"
                    visible: root.has("help")
                    leadingIcon: Icons.asset("help")
                    title: Lang.get("support", Lang.language)
                    showTrailingIcon: true
                    onTapped: settings.openSupport()
                }
                Line { visible: root.has("help") }
                SettingsRow {
                    objectName: "contactRow"
                    visible: root.has("help")
                    leadingIcon: Icons.phone
                    title: Lang.get("contact", Lang.language)
                    showTrailingIcon: true
                    onTapped: settings.openContact()
                }
            }

            Button {
                objectName: "createRestaurantRow"
                visible: root.has("createRestaurant")
                Layout.fillWidth: true
                title: Lang.get("create_restaurant", Lang.language).toUpperCase()
                backgroundColor: Theme.secondary
                fontColor: "white"
                fontWeight: 700
                mainAxisAlignment: "center"
                mainAxisSize: "max"
                onTapped: settings.createRestaurant()
            }

            // Detach and sign-out (one block in kiosk mode; sign-out alone elsewhere).
            Block {
                visible: root.has("detach") || root.has("logout")
                SettingsRow {
                    objectName: "detachRow"
                    visible: root.has("detach")
                    leadingIcon: Icons.asset("link")
                    leadingIconColor: root.danger
                    title: settings.detachTitle
                    titleColor: root.danger
                    trailingIconColor: root.danger
                    showTrailingIcon: true
                    onTapped: settings.detach()
                }
                Line { visible: root.has("detach") && root.has("logout") }
                SettingsRow {
                    objectName: "logoutRow"
                    visible: root.has("logout")
                    leadingIcon: Icons.logout
                    leadingIconColor: root.danger
                    title: Lang.get("logout", Lang.language)
                    titleColor: root.danger
                    trailingIconColor: root.danger
                    showTrailingIcon: true
                    onTapped: settings.logout()
                }
            }

            CopyRight {
                id: footer
                Layout.fillWidth: true
                Layout.topMargin: 8
                MouseArea {
                    objectName: "footerArea"
                    anchors.fill: parent
                    onPressAndHold: settings.openIcons()
                }
            }
        }
    }
}
