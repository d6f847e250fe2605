import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering
import Vurn.Account

// The signed-in member's profile: the picture with its change button, the name, phone, mail
// and password rows and, in user mode, the account deletion. ProfileModel decides; this page
// lays it out.
Page {
    id: root
    objectName: "profile"

    readonly property alias model: profile

    ProfileModel {
        id: profile
        onCloseRequested: if (root.StackView.view) root.StackView.view.pop()
    }

    Component.onCompleted: profile.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "profileAppBar"
        title: Lang.get("personal_information", Lang.language).toUpperCase()
    }

    // The right-hand value of a row.
    component RowValue: TileTrailingText {
        elide: Text.ElideRight
    }

    // The mail and the mail row's title at their full widths, for the room the address takes.
    RowValue {
        id: mailMeasure
        visible: false
        text: profile.mail
    }
    MyText {
        id: mailTitleMeasure
        visible: false
        text: mailRow.title
        fontWeight: mailRow.titleFontWeight
        fontSize: mailRow.titleFontSize
        letterSpacing: 0.15
        maxLines: 1
        wrapMode: Text.NoWrap
    }

    Flickable {
        id: flick
        objectName: "profileFlick"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: content
            y: 24
            width: flick.width
            spacing: 0

            Item {
                objectName: "profilePicture"
                width: 100
                height: 100
                anchors.horizontalCenter: parent.horizontalCenter

                ProductPicture {
                    id: picture
                    objectName: "profileNetworkPicture"
                    anchors.fill: parent
                    radius: 50
                    visible: profile.pictureSource !== ""
                    source: profile.pictureSource
                }
                // The empty avatar: no picture, or one that does not load.
                Rectangle {
                    objectName: "profileAvatar"
                    anchors.fill: parent
                    radius: 50
                    visible: !picture.ready
                    color: "#D9DDE1"
                    SvgIcon {
                        anchors.centerIn: parent
                        size: 48
                        source: Icons.person
                        color: "white"
                    }
                }
                // The picture button at the lower right: a spinner while an upload runs.
                Rectangle {
                    objectName: "profilePictureButton"
                    width: 34
                    height: 34
                    radius: 17
                    x: parent.width - width + 2
                    y: parent.height - height + 2
                    color: Theme.onSecondary
                    border.color: Theme.background
                    border.width: 2
                    SvgIcon {
                        anchors.centerIn: parent
                        visible: !profile.busy
                        size: 18
                        source: Icons.camera
                        color: "white"
                    }
                    Spinner {
                        objectName: "profileUploadSpinner"
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        visible: profile.busy
                        color: "white"
                    }
                    TapHandler {
                        enabled: !profile.busy
                        onTapped: profile.changePicture()
                    }
                }
            }

            // A failed upload: said under the picture, with the way to send it again.
            Column {
                objectName: "profileUploadFailed"
                visible: profile.uploadFailed && !profile.busy
                width: parent.width
                topPadding: 12
                spacing: 4
                MyText {
                    width: parent.width
                    leftPadding: 24
                    rightPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    text: Lang.get("picture_upload_failed", Lang.language)
                    color: Theme.errorRed
                    fontSize: 14
                }
                Button {
                    objectName: "profileUploadRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: implicitWidth
                    title: Lang.get("retry", Lang.language)
                    backgroundColor: "transparent"
                    elevation: 0
                    fontColor: Theme.secondary
                    fontWeight: 700
                    fontSize: 14
                    onTapped: profile.retryUpload()
                }
            }

            Item { width: 1; height: 24 }

            DefaultTileGrouped {
                objectName: "profileRows"
                x: 16
                width: parent.width - 32

                DefaultTile {
                    objectName: "profileNameRow"
                    width: parent.width
                    leadingType: "icon"
                    leadingIcon: Icons.person
                    title: Lang.get("name", Lang.language)
                    showTrailingIcon: true
                    trailingWidth: Math.min(220, width * 0.45)
                    trailing: Component { RowValue { objectName: "profileNameValue"; text: profile.name } }
                    onTapped: profile.changeName()
                    onTrailingTapped: profile.changeName()
                }
                DefaultTile {
                    objectName: "profilePhoneRow"
                    width: parent.width
                    leadingType: "icon"
                    leadingIcon: Icons.phone
                    title: Lang.get("phone", Lang.language)
                    trailingWidth: Math.min(220, width * 0.45)
                    trailing: Component {
                        Row {
                            layoutDirection: Qt.RightToLeft
                            spacing: 4
                            TileTrailingText { objectName: "profilePhoneValue"; text: profile.phone }
                            SvgIcon {
                                objectName: "profilePhoneConfirmed"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: profile.phoneConfirmed
                                size: 16
                                source: Icons.checkCircle
                                color: Theme.orange
                            }
                        }
                    }
                }
                DefaultTile {
                    id: mailRow
                    objectName: "profileMailRow"
                    width: parent.width
                    leadingType: "icon"
                    leadingIcon: Icons.asset("mail")
                    title: Lang.get("mail", Lang.language)
                    showTrailingIcon: true
                    // A long address takes the room its short title leaves, the whole of it when
                    // it fits; the other rows' share is its least.
                    trailingWidth: Math.max(Math.min(220, width * 0.45),
                                            Math.min(Math.ceil(mailMeasure.implicitWidth) + 1,
                                                     width - leadingExtent - trailingIconExtent
                                                     - Math.ceil(mailTitleMeasure.implicitWidth) - 16))
                    trailing: Component { RowValue { objectName: "profileMailValue"; text: profile.mail } }
                    onTapped: profile.changeMail()
                    onTrailingTapped: profile.changeMail()
                }
                DefaultTile {
                    objectName: "profilePasswordRow"
                    width: parent.width
                    leadingType: "icon"
                    leadingIcon: Icons.lock
                    title: Lang.get("password", Lang.language)
                    showTrailingIcon: true
                    onTapped: profile.changePassword()
                    onTrailingTapped: profile.changePassword()
                }
            }

            Item { width: 1; height: 16 }

            Button {
                objectName: "profileDelete"
                visible: profile.canDelete
                anchors.horizontalCenter: parent.horizontalCenter
                width: implicitWidth
                title: Lang.get("delete_personal_information", Lang.language)
                leadingIcon: Icons.trash
                leadingIconColor: Theme.error
                backgroundColor: "transparent"
                elevation: 0
                fontColor: Theme.error
                fontSize: 14
                fontWeight: 500
                onTapped: profile.deleteAccount()
            }
        }
    }
}
