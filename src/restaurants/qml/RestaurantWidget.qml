import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The owner's restaurant tab: the default restaurant's logo and name in the app bar, its review
// status, and the rows that reach its branches, catalogue, devices, inventory, loyalty, staff
// salaries, menu, bank account, VAT data and its deletion. RestaurantWidgetModel decides every
// road; this page lays it out and pushes the pages it asks for.
Page {
    id: root
    objectName: "restaurantWidget"

    readonly property alias model: restaurant
    // What the shell's tab bar covers at the foot of the page.
    property real bottomReserve: 0

    RestaurantWidgetModel {
        id: restaurant
        onPushRequested: (page, properties, refreshOnClose) => root.openPage(page, properties, refreshOnClose)
    }

    // The nearest screen stack above this page.
    function stackView() {
        for (let p = root.parent; p; p = p.parent) {
            if (p.depth !== undefined && typeof p.push === "function")
                return p
        }
        return null
    }

    // The stack and the page under a pushed page whose leaving reloads the restaurant.
    property var watchedStack: null
    property var returnTo: null

    function openPage(page, properties, refreshOnClose) {
        const stack = root.stackView()
        if (!stack)
            return
        const under = stack.currentItem
        const pushed = stack.push(page, properties)
        if (pushed && refreshOnClose) {
            root.returnTo = under
            root.watchedStack = stack
        }
    }

    Connections {
        target: root.watchedStack
        function onCurrentItemChanged() {
            if (root.watchedStack.currentItem !== root.returnTo)
                return
            root.watchedStack = null
            root.returnTo = null
            restaurant.pageClosed()
        }
    }

    // The first reload runs, through the refresh indicator, once the page's first frame has been
    // drawn.
    property bool firstFrameDrawn: false
    Connections {
        target: root.firstFrameDrawn ? null : root.Window.window
        function onFrameSwapped() {
            if (root.firstFrameDrawn)
                return
            root.firstFrameDrawn = true
            Qt.callLater(() => restaurant.refresh())
        }
    }

    background: Rectangle { color: Theme.screenBackground }

    header: RestaurantsAppBar {
        objectName: "restaurantAppBar"
        name: restaurant.title
        nameTappable: true
        titleWidth: Math.max(120, root.width - 150)
        onNameTapped: restaurant.editName()
        logo: Component {
            LogoWidget {
                objectName: "restaurantLogo"
                imageUrl: restaurant.logoUrl
                imageFile: restaurant.logoFile
                tappable: true
                onTapped: restaurant.editLogo()
            }
        }
        actions: [
            MyIconButton {
                objectName: "restaurantsButton"
                icon.source: Icons.asset("swap")
                onTapped: restaurant.openRestaurants()
            }
        ]
    }

    Flickable {
        id: flick
        objectName: "restaurantBody"
        anchors.fill: parent
        anchors.bottomMargin: root.bottomReserve
        contentWidth: width
        contentHeight: body.height + 32
        // Always pullable, even when the rows are shorter than the page.
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        onDragEnded: if (contentY < -80) restaurant.refresh()

        Spinner {
            objectName: "refreshSpinner"
            visible: restaurant.refreshing
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.min(-flick.contentY, 0) + 4
            width: 24
            height: 24
            z: 2
        }

        Column {
            id: body
            x: 16
            y: restaurant.refreshing ? 40 : 16
            width: Math.min(flick.width - 32, 720)
            spacing: 0

            // The status row: the reviewer's note, the status pill, the cancel button.
            Item {
                objectName: "statusRow"
                width: parent.width
                height: Math.max(statusNote.implicitHeight, pill.height) + 16

                MyText {
                    id: statusNote
                    objectName: "statusNote"
                    anchors.left: parent.left
                    anchors.right: pill.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: pill.verticalCenter
                    text: restaurant.statusNote
                    fontSize: 12
                    color: restaurant.statusColor
                    maxLines: 100
                }

                Rectangle {
                    id: pill
                    objectName: "statusPill"
                    anchors.right: cancelButton.visible ? cancelButton.left : parent.right
                    anchors.rightMargin: cancelButton.visible ? 8 : 0
                    y: 4
                    width: pillRow.implicitWidth + 24
                    height: 32
                    radius: 16
                    color: Qt.rgba(restaurant.statusColor.r, restaurant.statusColor.g, restaurant.statusColor.b, 0.12)

                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 6
                        MyText {
                            objectName: "statusTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: restaurant.statusTitle
                            fontSize: 12
                            fontWeight: 600
                            color: restaurant.statusColor
                            maxLines: 1
                            wrapMode: Text.NoWrap
                        }
                        SvgIcon {
                            objectName: "statusIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            source: Icons.asset(restaurant.statusIcon)
                            size: 12
                            color: restaurant.statusColor
                        }
                    }

                    TapHandler {
                        onTapped: restaurant.statusTapped()
                    }
                }

                Rectangle {
                    id: cancelButton
                    objectName: "cancelStatusButton"
                    visible: restaurant.canWithdraw
                    anchors.right: parent.right
                    anchors.verticalCenter: pill.verticalCenter
                    width: 36
                    height: 36
                    radius: 18
                    color: Qt.rgba(0xD1 / 255, 0x06 / 255, 0x06 / 255, 0.12)

                    SvgIcon {
                        anchors.centerIn: parent
                        source: Icons.close
                        size: 20
                        color: "#DDD10606"
                    }
                    TapHandler {
                        onTapped: restaurant.withdraw()
                    }
                }
            }

            Repeater {
                model: restaurant.rows

                delegate: Loader {
                    id: entry
                    required property var modelData
                    width: body.width
                    sourceComponent: modelData.key === "create_branch" ? createButton : rowTile
                }
            }

            Item {
                width: parent.width
                height: 100
            }
        }
    }

    Component {
        id: createButton
        Item {
            readonly property var modelData: parent ? parent.modelData : ({})
            width: body.width
            height: button.implicitHeight + 16
            NextButton {
                id: button
                objectName: "createBranchButton"
                width: parent.width
                title: Lang.get("create_branch", Lang.language)
                onTapped: restaurant.openRow("create_branch")
            }
        }
    }

    Component {
        id: rowTile
        DefaultTile {
            readonly property var row: parent ? parent.modelData : ({})
            readonly property bool isDevice: row.key === "device"
            readonly property bool isDelete: row.key === "delete"
            objectName: "row_" + row.key
            width: body.width
            tileWidth: body.width
            title: Lang.get(row.key, Lang.language)
            subTitle: row.subTitle
            leadingType: "icon"
            leadingIcon: Icons.asset(row.icon)
            leadingIconColor: isDelete ? Theme.onError : Theme.orange
            leadingSize: 48
            trailingWidth: row.trailingText !== "" ? 48 : 0
            trailing: row.trailingText !== "" ? trailingText : null
            showTrailingIcon: true
            trailingIcon: isDevice ? Icons.camera : (isDelete ? Icons.trash : Icons.chevronRight)
            trailingIconColor: isDevice ? Theme.outline : (isDelete ? Theme.onError : Theme.outlineVariant)
            onTapped: restaurant.openRow(row.key)
            onTrailingTapped: isDevice ? restaurant.scanDevice() : restaurant.openRow(row.key)

            Component {
                id: trailingText
                TileTrailingText {
                    objectName: "branchCount"
                    text: row.trailingText
                }
            }
        }
    }
}
