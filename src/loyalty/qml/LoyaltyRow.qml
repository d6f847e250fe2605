import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui

// A list row of the loyalty lists: a tile whose end side, swiped, reveals the delete action over a
// fifth of the row. Revealing one row's action closes the one open before (the list's `openRow`).
SwipeDelegate {
    id: root

    property alias tile: tile
    property string title
    property string subTitle
    property color subTitleColor: Theme.outlineVariant
    property string valueText
    property color valueColor: Theme.outline
    property string leadingIcon
    property real valueWidth: 140
    // The list whose rows close each other; it holds `openRow`.
    property var group: null

    signal rowTapped()
    signal deleteTapped()

    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    background: Item {}
    implicitHeight: tile.implicitHeight

    swipe.onOpened: if (root.group) root.group.openRow = root
    Connections {
        target: root.group
        function onOpenRowChanged() {
            if (root.group.openRow !== root)
                root.swipe.close()
        }
    }

    contentItem: DefaultTile {
        id: tile
        title: root.title
        subTitle: root.subTitle
        subTitleColor: root.subTitleColor
        leadingType: "icon"
        leadingIcon: root.leadingIcon
        leadingSize: 44
        showTrailingIcon: true
        trailingWidth: root.valueWidth
        trailing: Component {
            MyText {
                objectName: "rowValue"
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                text: root.valueText
                color: root.valueColor
                fontSize: 14
                fontWeight: 500
                lineHeightPx: 20
            }
        }
        onTapped: {
            if (root.swipe.position !== 0)
                root.swipe.close()
            else
                root.rowTapped()
        }
    }

    swipe.right: Rectangle {
        objectName: "rowDelete"
        width: root.width / 5
        height: tile.height - tile.marginBottom
        anchors.right: parent.right
        radius: 8
        color: "#DDD10606"

        Column {
            anchors.centerIn: parent
            spacing: 4
            SvgIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                source: Icons.trash
                color: "white"
                size: 22
            }
            MyText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.get("delete", Lang.language)
                color: "white"
                fontSize: 12
                fontWeight: 600
                lineHeightPx: 16
            }
        }
        // The swipe's own items take clicks through the delegate.
        SwipeDelegate.onClicked: {
            root.swipe.close()
            root.deleteTapped()
        }
    }
}
