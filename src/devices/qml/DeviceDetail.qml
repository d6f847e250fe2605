import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Devices

// One device of one of the owner's restaurants: the restaurant and the branch of its roles, the
// owner name, two device switches, and one group per role type whose switch gives the device
// that role or takes it away, with the kiosk and kitchen settings under a present role. Every
// change goes to the service at once. The back button answers "refresh".
Page {
    id: root
    objectName: "deviceDetail"

    property string deviceId: ""
    property string code: ""
    property string masterId: ""
    property string branchId: ""
    property bool selectFirstBranch: false
    property string result: ""
    readonly property alias model: deviceModel

    signal closed(string result)

    function close(answer) {
        root.result = answer
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)
    StackView.onActivated: deviceModel.returned()

    DeviceDetailModel {
        id: deviceModel
        deviceId: root.deviceId
        code: root.code
        masterId: root.masterId
        branchId: root.branchId
        selectFirstBranch: root.selectFirstBranch
        onCloseRequested: root.close("")
        onPushRequested: (page, properties) => {
            if (root.StackView.view)
                root.StackView.view.push(page, properties)
        }
    }

    Component.onCompleted: deviceModel.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "deviceDetailAppBar"
        title: deviceModel.title
        subTitle: deviceModel.subTitle
        backButton: Component {
            MyBackButton {
                objectName: "deviceDetailBack"
                tapAction: () => root.close("refresh")
            }
        }
    }

    // A role type's group: its header, the role row with its switch, and what stands under it.
    component RoleGroup: Column {
        id: group
        property var role: ({})
        property DeviceDetailModel model
        default property alias extra: below.data
        width: parent ? parent.width : 0
        spacing: 0

        MyText {
            leftPadding: 24
            topPadding: 16
            bottomPadding: 8
            width: group.width
            text: group.role.group || ""
            fontSize: 12
            fontWeight: 500
            color: Theme.outlineVariant
        }
        DefaultTile {
            objectName: "roleRow_" + group.role.type
            width: group.width
            leadingType: "icon"
            leadingIcon: Icons.asset(group.role.icon || "phone")
            title: group.role.title || ""
            trailingWidth: 60
            trailing: Component {
                MySwitch {
                    objectName: "roleSwitch_" + group.role.type
                    value: !!group.role.present
                    onToggledTo: on => group.model.setRole(group.role.type, on)
                }
            }
        }
        Column {
            id: below
            width: group.width
        }
    }

    Flickable {
        id: flick
        objectName: "deviceDetailFlick"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        onDragEnded: if (contentY < -80) deviceModel.refresh()

        Column {
            id: content
            y: 16
            width: flick.width
            spacing: 0

            DefaultTile {
                objectName: "businessRow"
                width: parent.width
                title: Lang.get("business", Lang.language)
                trailingWidth: 200
                trailing: Component { TileTrailingText { text: deviceModel.masterName } }
            }
            DefaultTile {
                objectName: "branchRow"
                visible: deviceModel.hasBranches
                width: parent.width
                title: Lang.get("branch", Lang.language)
                showTrailingIcon: true
                trailingWidth: 200
                trailing: Component { TileTrailingText { text: deviceModel.branchName } }
                onTapped: deviceModel.chooseBranch()
            }
            Item {
                visible: !deviceModel.hasBranches
                width: parent.width
                height: 72
                Button {
                    objectName: "createBranchButton"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 600)
                    backgroundColor: "#F4841A"
                    fontColor: "white"
                    mainAxisSize: "max"
                    titleAlignment: Text.AlignHCenter
                    title: Lang.get("create_branch", Lang.language)
                    onTapped: deviceModel.createBranch()
                }
            }
            DefaultTile {
                objectName: "ownerRow"
                width: parent.width
                title: Lang.get("device_owner", Lang.language)
                subTitle: Lang.get("device_owner_name", Lang.language)
                showTrailingIcon: true
                trailingWidth: 160
                trailing: Component { TileTrailingText { text: deviceModel.ownerName } }
                onTapped: deviceModel.editOwner()
            }
            DefaultTile {
                objectName: "speakerRow"
                width: parent.width
                title: Lang.get("has_speaker", Lang.language)
                subTitle: Lang.get("has_speaker_hint", Lang.language)
                trailingWidth: 60
                trailing: Component {
                    MySwitch {
                        objectName: "speakerSwitch"
                        value: deviceModel.hasSpeaker
                        onToggledTo: on => deviceModel.setHasSpeaker(on)
                    }
                }
            }
            DefaultTile {
                objectName: "newOrderSpeakerRow"
                width: parent.width
                title: Lang.get("chef_announcement", Lang.language)
                subTitle: Lang.get("chef_announcement_question", Lang.language)
                trailingWidth: 60
                trailing: Component {
                    MySwitch {
                        objectName: "newOrderSpeakerSwitch"
                        value: deviceModel.newOrderSpeaker
                        onToggledTo: on => deviceModel.setNewOrderSpeaker(on)
                    }
                }
            }

            RoleGroup {
                model: deviceModel
                role: deviceModel.roles[0] || ({})
                KioskSettings {
                    visible: deviceModel.kioskPresent
                    width: parent.width
                    detail: deviceModel
                }
            }
            RoleGroup { model: deviceModel; role: deviceModel.roles[1] || ({}) }
            RoleGroup {
                model: deviceModel
                role: deviceModel.roles[2] || ({})
                SectionSettings {
                    visible: deviceModel.chefPresent
                    width: parent.width
                    detail: deviceModel
                }
            }
            RoleGroup { model: deviceModel; role: deviceModel.roles[3] || ({}) }
        }
    }
}
