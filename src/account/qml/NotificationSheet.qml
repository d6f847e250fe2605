import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// One notification in full: its title, the whole content, the full date (with the relative one
// when it reads differently) and "more", which opens the order the notification concerns above
// the sheet.
BottomSheet {
    id: root
    objectName: "notificationSheet"

    // The notification (a CustomNotification).
    property var notification

    NotificationDetail {
        id: detail
        notification: root.notification
    }

    readonly property color iconColor: detail.hasTypeColor ? detail.typeColor : Theme.outline

    contentItem: Column {
        spacing: 8

        ModalAppBar {
            id: bar
            objectName: "notificationSheetBar"
            width: parent.width
            title: detail.title
        }
        // The whole content; a long one scrolls, so the sheet stays within the window.
        Flickable {
            id: body
            objectName: "notificationSheetBody"
            width: parent.width
            height: Math.max(0, Math.min(detailTile.implicitHeight,
                                         root.windowHeight * 0.9 - bar.height - more.height - 40))
            contentWidth: width
            contentHeight: detailTile.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            DefaultTile {
                id: detailTile
                objectName: "notificationDetail"
                width: body.width
                tileWidth: body.width
                marginLeft: 16
                marginRight: 16
                leadingType: detail.leadingType
                leadingIcon: detail.typeIcon
                leadingIconColor: detail.leadingType === "icon" ? root.iconColor : "white"
                badgeColor: root.iconColor
                badgeImage: detail.badgeImage
                leadingRadius: 100
                clipLeadingToRadius: true
                image: detail.imgUrl
                richText: detail.spans
                richTextMaxLines: 100
                note: detail.dateText
            }
        }
        NextButton {
            id: more
            objectName: "moreButton"
            x: 16
            width: parent.width - 32
            title: Lang.get("more", Lang.language)
            onTapped: detail.more()
        }
        Item {
            width: 1
            height: 16
        }
    }
}
