import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The inventory's home menu (InventoryHomeModel): the inventory restaurant's name under the
// title, a refresh button once loaded, and the entries (administrators also see the branches
// and employees); while an error is held, the error and the sign-out entry only.
Page {
    id: root
    objectName: "inventoryHomePage"

    property var master: null
    property bool hasMaster: false
    readonly property alias model: vm

    InventoryHomeModel {
        id: vm
        master: root.master
        hasMaster: root.hasMaster
        onPushRequested: (page, properties) => {
            if (root.StackView.view)
                root.StackView.view.push(page, properties)
        }
        onCloseRequested: {
            if (root.StackView.view)
                root.StackView.view.pop()
        }
    }

    Component.onCompleted: vm.start()

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "inventoryHomeAppBar"
        title: Lang.get("inventory_title", Lang.language)
        subTitle: vm.subTitle
        actions: [
            MyIconButton {
                objectName: "inventoryRefresh"
                visible: !vm.loading
                icon.source: Icons.refresh
                onTapped: vm.refresh()
            }
        ]
    }

    Spinner {
        objectName: "inventoryHomeSpinner"
        anchors.centerIn: parent
        visible: vm.loading
    }

    Column {
        objectName: "inventoryHomeError"
        visible: !vm.loading && vm.errorText !== ""
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 16

        MyText {
            objectName: "inventoryHomeErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: vm.errorText
            color: Theme.errorRed
        }
        DefaultTile {
            objectName: "entry_logout_error"
            width: parent.width
            // The column's width, not the tile's own: that follows its implicit width.
            tileWidth: parent.width
            leadingType: "svg"
            svg: "logout"
            title: Lang.get("logout", Lang.language)
            titleColor: Theme.errorRed
            showTrailingIcon: true
            onTapped: vm.openEntry("logout")
        }
    }

    ListView {
        id: entries
        objectName: "inventoryHomeEntries"
        visible: !vm.loading && vm.errorText === ""
        width: Math.min(parent.width - 32, 600)
        x: (parent.width - width) / 2
        y: 16
        height: parent.height - 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: vm.entries
        delegate: DefaultTile {
            required property var modelData
            objectName: "entry_" + modelData.key
            width: ListView.view.width
            tileWidth: ListView.view.width
            leadingType: "svg"
            svg: modelData.icon
            title: modelData.title
            titleColor: modelData.danger ? Theme.errorRed : Theme.outline
            showTrailingIcon: true
            onTapped: vm.openEntry(modelData.key)
        }
    }

    InventoryToast {}
}
