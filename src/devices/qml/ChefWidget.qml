import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Devices

// The kitchen display, the only screen of the chef mode: the kitchen's orders of one state in a
// grid of cards, an app bar with sign-out (long press: detach the device), full screen, restart,
// theme and role switch, and a button that opens upward to choose the state.
Page {
    id: root
    objectName: "chefWidget"

    readonly property alias model: chef

    background: Rectangle { color: Theme.background }

    ChefWidgetModel {
        id: chef
    }

    // The opening sequence runs once the first frame is drawn.
    Timer {
        interval: 0
        running: true
        onTriggered: chef.open()
    }

    header: PageAppBar {
        objectName: "chefAppBar"
        title: chef.statusName
        subTitle: chef.subtitle
        backButton: Component {
            MyIconButton {
                objectName: "chefSignOut"
                icon.source: Icons.logout
                onTapped: chef.signOut()
                onLongPressed: chef.detach()
            }
        }
        actions: [
            MyIconButton {
                objectName: AppState.isFullScreen ? "btn-chefOrder-minimize" : "btn-chefOrder-maximize"
                icon.source: AppState.isFullScreen ? "qrc:/icons/fullscreen-exit.svg" : "qrc:/icons/fullscreen.svg"
                onTapped: chef.toggleFullScreen()
            },
            MyIconButton {
                objectName: "chefRestart"
                icon.source: Icons.refresh
                onTapped: chef.restart()
            },
            MyIconButton {
                objectName: "chefTheme"
                icon.source: Theme.dark ? "qrc:/icons/moon.svg" : "qrc:/icons/sun.svg"
                onTapped: chef.toggleTheme()
            },
            MyIconButton {
                objectName: "chefRoleSwitch"
                visible: chef.roleSwitch
                icon.source: "qrc:/icons/swap.svg"
                onTapped: chef.switchRole()
            }
        ]
    }

    ChefGrid {
        id: grid
        anchors.fill: parent
        grid: chef
        speaker: chef.speaker
        // The last cards scroll clear of the state button.
        footerReserve: dial.height + dial.anchors.margins
    }

    Label {
        objectName: "chefEmpty"
        anchors.centerIn: parent
        visible: chef.count === 0 && !chef.busy
        text: Lang.get("kitchen_no_orders", Lang.language)
        color: Theme.outline
        font.pixelSize: 16
    }

    // While the state chooser is open its entries stand on a veil over the grid, so that their
    // labels never mix with the cards' texts; a tap on the veil closes the chooser.
    Rectangle {
        id: veil
        objectName: "chefStatusVeil"
        anchors.fill: parent
        visible: dial.open
        color: Qt.rgba(0, 0, 0, 0.45)
        // Takes every press: the grid under the veil does not scroll or act meanwhile.
        MouseArea {
            anchors.fill: parent
            onClicked: dial.open = false
        }
    }

    // The state chooser: a round button whose entries open upward.
    Column {
        id: dial
        objectName: "chefStatusDial"
        property bool open: false
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 10

        Repeater {
            model: [
                { status: 5, key: "paid", icon: "qrc:/icons/clock.svg" },
                { status: 6, key: "ready", icon: "qrc:/icons/chef-hat.svg" },
                { status: 7, key: "completed", icon: "qrc:/icons/done.svg" }
            ]
            // One entry: a round icon and its label; a tap anywhere on the entry chooses it.
            delegate: Item {
                id: entry
                required property var modelData
                objectName: "chefStatusEntry_" + modelData.key
                visible: dial.open
                anchors.right: parent.right
                width: entryRow.implicitWidth
                height: entryRow.implicitHeight

                function choose() {
                    dial.open = false
                    chef.chooseStatus(entry.modelData.status)
                }

                // Under the icon and the label: a press on the label or between them lands here
                // rather than on the veil.
                MouseArea {
                    anchors.fill: parent
                    onClicked: entry.choose()
                }
                Row {
                    id: entryRow
                    spacing: 8
                    layoutDirection: Qt.RightToLeft
                    RoundButton {
                        objectName: "chefStatus_" + entry.modelData.key
                        width: 48
                        height: 48
                        icon.source: entry.modelData.icon
                        highlighted: chef.status === entry.modelData.status
                        onClicked: entry.choose()
                    }
                    Label {
                        objectName: "chefStatusLabel_" + entry.modelData.key
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.get(entry.modelData.key, Lang.language)
                        color: Theme.onSurface
                        font.pixelSize: 16
                        padding: 6
                        background: Rectangle { color: Theme.surface; radius: 4 }
                    }
                }
            }
        }
        RoundButton {
            objectName: "chefStatusButton"
            anchors.right: parent.right
            width: 60
            height: 60
            highlighted: true
            icon.source: chef.status === 5 ? "qrc:/icons/clock.svg"
                       : chef.status === 6 ? "qrc:/icons/chef-hat.svg"
                       : chef.status === 7 ? "qrc:/icons/done.svg" : "qrc:/icons/pulse.svg"
            onClicked: dial.open = !dial.open
        }
    }
}
