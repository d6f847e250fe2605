import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The notifications tab: the member's notifications in boxes by age, the next page at the end of
// the scroll, a pull to refresh, and a notification's sheet on a tap. NotificationsModel decides;
// this page lays it out.
Page {
    id: root
    objectName: "notifications"

    // Shown as a pushed page with a back button; the home shell's tab leaves it false.
    property bool showBackButton: false
    // What the home shell's tab bar covers at the foot: the list keeps that room below its end.
    property real bottomReserve: 0
    readonly property alias model: notifications

    NotificationsModel {
        id: notifications
    }

    // The first load runs once the first frame is drawn, as a pull would.
    Component.onCompleted: Qt.callLater(() => notifications.start())

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "notificationsAppBar"
        title: Lang.get("notification", Lang.language).toUpperCase()
        showBackButton: root.showBackButton
    }

    EmptyWidget {
        objectName: "notificationsEmpty"
        visible: !notifications.signedIn
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(0, (root.height * 0.8 - height) / 2)
    }

    ListView {
        id: list
        objectName: "notificationsList"
        visible: notifications.signedIn
        anchors.fill: parent
        topMargin: 16
        // Room below the last row for the tab bar (a desktop window has no unsafe area).
        bottomMargin: 16 + root.bottomReserve
        clip: true
        // Dragged even when short, so a pull always refreshes.
        boundsBehavior: Flickable.DragOverBounds
        model: notifications.rows

        // The offset from the top of the list and its largest value.
        readonly property real offset: contentY - originY + topMargin
        readonly property real maxOffset: Math.max(0, contentHeight + topMargin + bottomMargin - height)

        onContentYChanged: notifications.scrolled(offset, maxOffset)
        onDragEnded: if (offset < -80) notifications.refresh()

        header: Item {
            objectName: "notificationsRefreshing"
            width: list.width
            height: notifications.refreshing ? 40 : 0
            Spinner {
                anchors.centerIn: parent
                width: 24
                height: 24
                visible: notifications.refreshing
            }
        }

        delegate: Item {
            id: row
            required property int index
            required property bool isHeader
            required property string groupTitle
            required property bool firstInGroup
            required property bool lastInGroup
            required property string notificationId
            required property bool isRead
            required property var spans
            required property string dateText
            required property string leadingType
            required property string typeIcon
            required property bool hasTypeColor
            required property color typeColor
            required property string imgUrl
            readonly property color iconColor: hasTypeColor ? typeColor : Theme.outline
            readonly property real gap: lastInGroup ? 16 : 0

            objectName: isHeader ? "notificationGroup" : "notificationRow"
            width: list.width
            height: (isHeader ? heading.implicitHeight : tile.implicitHeight) + gap

            // The group's box: one panel behind its heading and rows, rounded at its two ends.
            Item {
                x: 16
                width: parent.width - 32
                height: parent.height - row.gap
                clip: true
                Rectangle {
                    y: row.firstInGroup ? 0 : -radius
                    width: parent.width
                    height: parent.height + (row.firstInGroup ? 0 : radius) + (row.lastInGroup ? 0 : radius)
                    radius: 12
                    color: Theme.onBackground
                }
            }

            MyText {
                id: heading
                objectName: "notificationGroupTitle"
                visible: row.isHeader
                x: 32
                width: parent.width - 64
                topPadding: 16
                bottomPadding: 4
                text: row.groupTitle
                fontSize: 16
                fontWeight: 700
                maxLines: 1
            }

            DefaultTile {
                id: tile
                objectName: "notificationTile"
                visible: !row.isHeader
                width: parent.width
                tileWidth: list.width
                marginLeft: 16
                marginRight: 16
                marginBottom: 0
                hasBackgroundColor: false
                leadingType: row.leadingType
                leadingIcon: row.typeIcon
                leadingIconColor: row.leadingType === "icon" ? row.iconColor : "white"
                badgeColor: row.iconColor
                leadingRadius: 100
                clipLeadingToRadius: true
                image: row.imgUrl
                richText: row.spans
                richTextMaxLines: 3
                note: row.dateText
                titlePaddingTop: 12
                titlePaddingBottom: 12
                showDivider: !row.lastInGroup
                onTapped: notifications.open(row.index)
                onNoteTapped: notifications.toggleDate(row.index)
            }
        }

        footer: Item {
            objectName: "notificationsLoadingRow"
            width: list.width
            visible: notifications.hasLoadingRow
            height: visible ? 26.5 : 0
            // A thin orange bar with a block running along it.
            Rectangle {
                id: bar
                objectName: "notificationsLoadingBar"
                anchors.centerIn: parent
                visible: notifications.loadingBarShown
                width: Math.min(root.width, root.height) / 2.2
                height: 4
                radius: 2
                color: Qt.rgba(Theme.orange.r, Theme.orange.g, Theme.orange.b, 0.3)
                clip: true
                Rectangle {
                    width: bar.width / 3
                    height: bar.height
                    radius: 2
                    color: Theme.orange
                    NumberAnimation on x {
                        running: bar.visible
                        loops: Animation.Infinite
                        from: -bar.width / 3
                        to: bar.width
                        duration: 1200
                    }
                }
            }
        }
    }
}
