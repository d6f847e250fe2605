import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Devices

// The device list of a restaurant: every device registered to it, narrowed to one branch by the
// filter, a row opening the device's detail, and "add_device" reading a new device's pairing
// text. The list is loaded at opening, by pulling it down and after a detail closes with
// "refresh".
Page {
    id: root
    objectName: "devices"

    required property string masterId
    readonly property alias model: devicesModel

    DevicesModel {
        id: devicesModel
        masterId: root.masterId
        onDetailRequested: properties => root.openDetail(properties)
    }

    Component.onCompleted: Qt.callLater(() => devicesModel.refresh(""))

    function openDetail(properties) {
        const stack = root.StackView.view
        if (!stack)
            return
        const page = stack.push(detailPage, properties)
        if (page)
            page.closed.connect(answer => devicesModel.detailClosed(answer))
    }

    Component {
        id: detailPage
        DeviceDetail {}
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "devicesAppBar"
        title: Lang.get("device", Lang.language).toUpperCase()
        actions: [
            MyIconButton {
                objectName: "filterButton"
                icon.source: Icons.filter
                onTapped: devicesModel.filter()
            }
        ]
    }

    EmptyWidget {
        objectName: "devicesEmpty"
        visible: devicesModel.empty && !devicesModel.busy
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(0, (root.height * 0.8 - height) / 2)
    }

    ListView {
        id: list
        objectName: "devicesList"
        anchors.fill: parent
        anchors.bottomMargin: 108
        topMargin: 16
        bottomMargin: 16
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: devicesModel.rows
        onDragEnded: if (contentY < -80) devicesModel.refresh("")

        header: Item {
            width: list.width
            height: devicesModel.busy ? 40 : 0
            Spinner {
                anchors.centerIn: parent
                width: 24
                height: 24
                visible: devicesModel.busy
            }
        }

        delegate: DefaultTile {
            id: row
            required property int index
            required property string deviceTitle
            required property string branchName
            required property string platformName
            required property bool isCurrent
            objectName: "deviceRow_" + index
            width: ListView.view.width
            title: deviceTitle
            subTitle: branchName
            leadingType: isCurrent ? "icon" : "none"
            leadingIcon: Icons.phone
            trailingWidth: 96
            trailing: Component { TileTrailingText { text: row.platformName } }
            onTapped: devicesModel.open(index)
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 108
        color: Theme.background
        NextButton {
            objectName: "addDeviceButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("add_device", Lang.language)
            onTapped: devicesModel.addDevice()
        }
    }
}
