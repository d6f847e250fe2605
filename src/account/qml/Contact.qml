import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account
import Qt5Compat.GraphicalEffects

// The ways to reach the company: the support telephone, the web site and the support mail, then
// its social pages. Each row opens its address with the system's handler (ContactModel).
Page {
    id: root
    objectName: "contact"

    property string memberPhone: ""
    readonly property alias model: contact

    ContactModel {
        id: contact
        memberPhone: root.memberPhone
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "contactAppBar"
        title: Lang.get("contact", Lang.language).toUpperCase()
    }

    // A row's value at the right, before its icon.
    component RowValue: TileTrailingText {
        elide: Text.ElideLeft
    }

    Flickable {
        id: flick
        objectName: "contactFlick"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: content
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 0

            DefaultTile {
                objectName: "contactPhoneRow"
                width: parent.width
                leadingType: "icon"
                leadingIcon: Icons.phone
                title: Lang.get("phone", Lang.language)
                trailingWidth: Math.min(200, width * 0.45)
                trailing: Component { RowValue { objectName: "contactPhoneValue"; text: contact.phoneText } }
                onTapped: contact.openPhone()
            }
            DefaultTile {
                objectName: "contactWebRow"
                width: parent.width
                leadingType: "icon"
                leadingIcon: Icons.asset("globe")
                title: Lang.get("web", Lang.language)
                showTrailingIcon: true
                trailingIcon: Icons.asset("link")
                trailingWidth: Math.min(200, width * 0.4)
                trailing: Component { RowValue { objectName: "contactWebValue"; text: contact.webText } }
                onTapped: contact.openWeb()
                onTrailingTapped: contact.openWeb()
            }
            DefaultTile {
                objectName: "contactMailRow"
                width: parent.width
                leadingType: "icon"
                leadingIcon: Icons.asset("mail")
                title: Lang.get("mail", Lang.language)
                showTrailingIcon: true
                trailingIcon: Icons.asset("send")
                trailingWidth: Math.min(200, width * 0.4)
                trailing: Component { RowValue { objectName: "contactMailValue"; text: contact.mailText } }
                onTapped: contact.openMail()
                onTrailingTapped: contact.openMail()
            }

            Item { width: 1; height: 16 }

            DefaultTileGrouped {
                objectName: "contactSocial"
                width: parent.width
                title: Lang.get("social_accounts", Lang.language)

                // The three rows in one box with rounded outer corners.
                Item {
                    width: parent.width
                    height: socialRows.implicitHeight
                    layer.enabled: true
                    layer.effect: OpacityMask {
                        maskSource: Rectangle {
                            width: socialRows.width
                            height: socialRows.implicitHeight
                            radius: 8
                        }
                    }
                    Column {
                        id: socialRows
                        width: parent.width

                        DefaultTile {
                            objectName: "contactFacebookRow"
                            width: parent.width
                            marginBottom: 0
                            borderRadius: 0
                            showDivider: true
                            leadingType: "image"
                            image: "facebook.png"
                            title: "Facebook"
                            showTrailingIcon: true
                            onTapped: contact.openFacebook()
                            onTrailingTapped: contact.openFacebook()
                        }
                        DefaultTile {
                            objectName: "contactInstagramRow"
                            width: parent.width
                            marginBottom: 0
                            borderRadius: 0
                            showDivider: true
                            leadingType: "image"
                            image: "instagram.png"
                            title: "Instagram"
                            showTrailingIcon: true
                            onTapped: contact.openInstagram()
                            onTrailingTapped: contact.openInstagram()
                        }
                        DefaultTile {
                            objectName: "contactViberRow"
                            width: parent.width
                            marginBottom: 0
                            borderRadius: 0
                            showDivider: false
                            leadingType: "image"
                            image: "viber.png"
                            title: "Viber"
                            showTrailingIcon: true
                            onTapped: contact.openViber()
                            onTrailingTapped: contact.openViber()
                        }
                    }
                }
            }
        }
    }
}
