import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Restaurants

// The branch editor: creates a branch of a restaurant (name, table numbers, take-away, pager
// range, then the create button) or changes an existing one setting by setting (name, floors,
// opening, pickup and delivery hours, location, delivery prices, pager range). Closes with
// "refresh" when a branch was edited or created here, with "" when a creation is abandoned.
Page {
    id: root
    objectName: "branchWidget"

    property string branchId: ""
    property string masterId: ""
    property bool isNew: false
    property string result: ""
    readonly property alias model: branchModel

    signal closed(string result)

    function close(answer) {
        root.result = answer
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    BranchWidgetModel {
        id: branchModel
        branchId: root.branchId
        masterId: root.masterId
        openedAsNew: root.isNew
        onCloseRequested: answer => root.close(answer)
        onPushRequested: (page, properties) => {
            if (!root.StackView.view)
                return
            const pushed = root.StackView.view.push(page, properties)
            if (pushed && pushed.closed)
                pushed.closed.connect(answer => branchModel.locationChosen(answer))
        }
    }

    Component.onCompleted: branchModel.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "branchAppBar"
        title: branchModel.title
        centerTitle: branchModel.isNew
        backButton: Component {
            MyBackButton {
                objectName: "branchBack"
                tapAction: () => root.close(branchModel.backResult())
            }
        }
        actions: [
            MyIconButton {
                objectName: "branchMoreButton"
                visible: !branchModel.isNew
                isActive: branchModel.editable
                icon.source: Icons.more
                icon.width: 22
                onTapped: branchModel.openMore()
            }
        ]
    }

    footer: Rectangle {
        visible: branchModel.isNew
        height: visible ? 72 : 0
        color: Theme.background
        SaveButton {
            objectName: "createBranchButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            color: "#F4841A"
            isActive: branchModel.canCreate
            mainAxisSize: "max"
            title: Lang.get("create_branch", Lang.language).toUpperCase()
            onTapped: branchModel.create()
        }
    }

    // One row: an icon, the title, the value at the right and, for a row that opens something,
    // the forward arrow.
    component ValueRow: DefaultTile {
        id: valueRow
        property string value
        property string icon: "settings"
        width: parent ? parent.width : 0
        tileWidth: width
        horizontalInset: 0
        leadingType: "icon"
        leadingIcon: Icons.asset(icon)
        leadingSize: 56
        showTrailingIcon: true
        trailingWidth: 150
        trailing: Component { TileTrailingText { text: valueRow.value } }
        opacity: branchModel.editable ? 1 : 0.5
    }
    component SwitchRow: DefaultTile {
        id: switchRow
        property bool checked
        property string icon: "settings"
        signal toggledTo(bool on)
        width: parent ? parent.width : 0
        tileWidth: width
        horizontalInset: 0
        leadingType: "icon"
        leadingIcon: Icons.asset(icon)
        leadingSize: 56
        trailingWidth: 60
        opacity: branchModel.editable ? 1 : 0.5
        trailing: Component {
            MySwitch {
                objectName: switchRow.objectName + "Switch"
                enabled: branchModel.editable
                value: switchRow.checked
                onToggledTo: on => switchRow.toggledTo(on)
            }
        }
    }

    BusyIndicator {
        objectName: "branchLoading"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        z: 2
        running: branchModel.busy
        visible: running
    }

    Flickable {
        id: flick
        objectName: "branchFlick"
        anchors.fill: parent
        contentHeight: Math.max(content.implicitHeight + 60, height + 1)
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        onDragEnded: if (contentY < -80) branchModel.refresh()

        Column {
            id: content
            x: Math.max(16, (flick.width - 640) / 2)
            y: 16
            width: flick.width - 2 * x
            spacing: 16

            // A load that failed leaves nothing to edit: its message and a retry.
            Rectangle {
                objectName: "branchLoadError"
                visible: branchModel.loadError !== ""
                width: parent.width
                height: visible ? errorColumn.implicitHeight + 24 : 0
                radius: 8
                color: Theme.onBackground
                Column {
                    id: errorColumn
                    x: 16
                    y: 12
                    width: parent.width - 32
                    spacing: 8
                    MyText {
                        objectName: "branchLoadErrorText"
                        width: parent.width
                        text: branchModel.loadError
                        color: Theme.error
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "branchRetryButton"
                        title: Lang.get("try_again", Lang.language)
                        backgroundColor: Theme.onSecondary
                        fontColor: "white"
                        onTapped: branchModel.refresh()
                    }
                }
            }

            ValueRow {
                objectName: "branchNameRow"
                icon: "edit"
                title: Lang.get("branch_name", Lang.language)
                value: branchModel.name
                onTapped: branchModel.editName()
            }

            DefaultTileGrouped {
                objectName: "floorSettingsGroup"
                visible: branchModel.showFloorSettings
                width: parent.width
                title: Lang.get("floor_settings", Lang.language)
                SwitchRow {
                    objectName: "floorsSwitchRow"
                    icon: branchModel.hasFloors ? "swap" : "home"
                    title: Lang.get(branchModel.hasFloors ? "has_floors" : "one_floor", Lang.language)
                    checked: branchModel.hasFloors
                    onToggledTo: on => branchModel.setFloorsSwitch(on)
                }
                ValueRow {
                    objectName: "floorsRow"
                    visible: branchModel.hasFloors
                    icon: "swap"
                    title: Lang.get("floors", Lang.language)
                    trailingWidth: 0
                    onTapped: branchModel.openFloors()
                }
            }

            DefaultTileGrouped {
                objectName: "tableNumberGroup"
                visible: !branchModel.hasFloors
                width: parent.width
                title: Lang.get("table_number_hint", Lang.language)
                ValueRow {
                    objectName: "tableNumberRow"
                    icon: "fork-spoon-new"
                    title: Lang.get("table_number", Lang.language)
                    value: branchModel.tableRangeText
                    onTapped: branchModel.editTableRange()
                }
            }

            DefaultTileGrouped {
                objectName: "timeTableGroup"
                visible: !branchModel.isNew
                width: parent.width
                title: Lang.get("time_table_info", Lang.language)
                DefaultTileGrouped {
                    objectName: "timeTableSection"
                    width: parent.width
                    collapsible: true
                    title: Lang.get("time_table", Lang.language)
                    leadingIcon: Icons.asset("clock")
                    showLeadingIcon: !expanded
                    initiallyExpanded: !branchModel.timeCollapsed
                    onExpansionChanged: open => branchModel.timeCollapsed = !open
                    ValueRow {
                        objectName: "openHoursRow"
                        icon: "clock"
                        title: Lang.get("open_or_close_hour", Lang.language)
                        value: branchModel.hoursText
                        onTapped: branchModel.editHours()
                    }
                    SwitchRow {
                        objectName: "pickupRow"
                        icon: branchModel.isPickup ? "takeaway" : "close-circle"
                        title: Lang.get("isPickup", Lang.language)
                        checked: branchModel.isPickup
                        onToggledTo: on => branchModel.setPickup(on)
                    }
                    ValueRow {
                        objectName: "pickupHoursRow"
                        visible: branchModel.isPickup
                        icon: "clock"
                        title: Lang.get("pickupTime", Lang.language)
                        value: branchModel.pickupHoursText
                        onTapped: branchModel.editPickupHours()
                    }
                }
            }

            DefaultTileGrouped {
                objectName: "deliveryGroup"
                visible: !branchModel.isNew
                width: parent.width
                title: Lang.get("delivery_settings", Lang.language)
                DefaultTileGrouped {
                    objectName: "deliverySection"
                    width: parent.width
                    collapsible: true
                    title: Lang.get("delivery", Lang.language)
                    leadingIcon: Icons.asset("location")
                    showLeadingIcon: !expanded
                    initiallyExpanded: !branchModel.deliveryCollapsed
                    onExpansionChanged: open => branchModel.deliveryCollapsed = !open
                    ValueRow {
                        objectName: "locationRow"
                        icon: "location"
                        title: Lang.get("branch_location", Lang.language)
                        value: branchModel.locationText
                        onTapped: branchModel.chooseLocation()
                    }
                    SwitchRow {
                        objectName: "deliveryRow"
                        icon: branchModel.isDelivery ? "pulse" : "close-circle"
                        title: Lang.get("isDelivery", Lang.language)
                        checked: branchModel.isDelivery
                        onToggledTo: on => branchModel.setDelivery(on)
                    }
                    ValueRow {
                        objectName: "deliveryHoursRow"
                        visible: branchModel.isDelivery
                        icon: "clock"
                        title: Lang.get("deliveryTime", Lang.language)
                        value: branchModel.deliveryHoursText
                        onTapped: branchModel.editDeliveryHours()
                    }
                    ValueRow {
                        objectName: "basePriceRow"
                        visible: branchModel.isDelivery
                        icon: "card"
                        title: Lang.get("base_price", Lang.language)
                        value: branchModel.basePriceText
                        onTapped: branchModel.editBasePrice()
                    }
                    ValueRow {
                        objectName: "unitPriceRow"
                        visible: branchModel.isDelivery
                        icon: "card"
                        title: Lang.get("unit_price", Lang.language)
                        value: branchModel.unitPriceText
                        onTapped: branchModel.editUnitPrice()
                    }
                }
            }

            DefaultTileGrouped {
                objectName: "pagerGroup"
                width: parent.width
                title: Lang.get("pager_info", Lang.language)
                ValueRow {
                    objectName: "pagerRow"
                    icon: "volume"
                    title: Lang.get("pager", Lang.language)
                    value: branchModel.pagerText
                    onTapped: branchModel.editPager()
                }
            }

            SwitchRow {
                objectName: "takeAwayRow"
                visible: branchModel.isNew
                icon: "takeaway"
                title: Lang.get("to_take", Lang.language)
                subTitle: Lang.get("is_customer_to_take_order", Lang.language)
                checked: branchModel.isPickup
                onToggledTo: on => branchModel.setPickup(on)
            }
        }
    }
}
