import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Qt5Compat.GraphicalEffects
import Vurn.Account
import Vurn.Restaurants

// The restaurant creation form: the logo, the name, the emergency contact and the e-mail
// address, the terms to approve and the main button that opens the creation screen above the
// form. The close button leaves without saving anything.
Page {
    id: root
    objectName: "restaurantCreate"

    // Opened from the home shell's routes; the form does not read it.
    property bool first: false
    readonly property alias model: form

    RestaurantCreateModel {
        id: form
        onCreateRequested: root.openCreated()
    }

    function openTerms() {
        const stack = root.StackView.view
        if (!stack)
            return
        const page = stack.push(AccountScreens.privacyPage, {showBackButton: false, showApprove: true})
        if (page)
            page.closed.connect(answer => form.termsClosed(answer))
    }

    function openCreated() {
        const stack = root.StackView.view
        if (!stack)
            return
        stack.push(createdPage, {form: form})
    }

    Component {
        id: createdPage
        RestaurantCreated {}
    }

    background: Rectangle { color: Theme.background }

    MyIconButton {
        objectName: "createCloseButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        icon.source: Icons.close
        onTapped: if (root.StackView.view) root.StackView.view.pop()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: 64
        anchors.bottomMargin: foot.height
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: Math.min(flick.width - 32, 600)
            x: (flick.width - width) / 2
            spacing: 8

            // The logo circle.
            Rectangle {
                id: logo
                objectName: "createLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 100
                height: 100
                radius: 50
                color: Theme.lightGrey
                clip: true

                Image {
                    id: logoPicture
                    objectName: "createLogoPicture"
                    anchors.fill: parent
                    visible: form.logoSource.toString() !== ""
                    source: form.logoSource
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 200
                    sourceSize.height: 200
                    // Clipped to the circle.
                    layer.enabled: true
                    layer.effect: OpacityMask {
                        maskSource: Rectangle {
                            width: logoPicture.width
                            height: logoPicture.height
                            radius: width / 2
                        }
                    }
                }
                Column {
                    anchors.centerIn: parent
                    visible: form.logoSource.toString() === ""
                    spacing: 4
                    SvgIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 28
                        source: Icons.gallery
                    }
                    MyText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Зураг"
                        fontSize: 12
                        lineHeightPx: 16
                    }
                }
                Spinner {
                    anchors.centerIn: parent
                    visible: form.busy
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !form.busy
                    onClicked: form.pickLogo()
                }
            }

            Item { width: 1; height: 16 }

            DefaultTile {
                objectName: "businessNameRow"
                width: parent.width
                tileWidth: parent.width
                horizontalInset: 0
                leadingType: "icon"
                leadingIcon: Icons.briefcase
                title: Lang.get("bussiness_name", Lang.language)
                trailingWidth: Math.min(200, parent.width / 2)
                trailing: Component { TileTrailingText { text: form.businessName } }
                showTrailingIcon: true
                onTapped: form.editName()
            }
            DefaultTile {
                objectName: "emergencyContactRow"
                width: parent.width
                tileWidth: parent.width
                horizontalInset: 0
                leadingType: "icon"
                leadingIcon: Icons.phone
                title: Lang.get("emergency_contact", Lang.language)
                showTrailingIcon: true
                onTapped: form.editContact()
            }
            DefaultTile {
                objectName: "mailRow"
                width: parent.width
                tileWidth: parent.width
                horizontalInset: 0
                leadingType: "icon"
                leadingIcon: Icons.mail
                title: Lang.get("mail", Lang.language)
                trailingWidth: Math.min(200, parent.width / 2)
                trailing: Component { TileTrailingText { text: form.mail } }
                showTrailingIcon: true
                onTapped: form.editMail()
            }
        }
    }

    // The terms and the main button.
    Column {
        id: foot
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 600)
        bottomPadding: 16
        spacing: 8

        Button {
            objectName: "termsButton"
            anchors.horizontalCenter: parent.horizontalCenter
            hideShape: true
            fontSize: 12
            lineHeight: 16
            title: Lang.get("terms_approve", Lang.language)
            leadingIcon: form.approved ? Icons.checkboxOn : Icons.checkboxOff
            leadingIconColor: Theme.orange
            onTapped: root.openTerms()
        }
        NextButton {
            objectName: "createRestaurantButton"
            width: parent.width
            isActive: form.approved
            title: Lang.get("create_restaurant", Lang.language)
            onTapped: form.submit()
        }
    }
}
