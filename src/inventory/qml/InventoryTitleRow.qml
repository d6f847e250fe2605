import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The two-tab title row of a two-page list (buildTitleRow): the first tab's title, and
// "Бүртгэлгүй" with a badge of the given number; the shown page's tab is highlighted and
// underlined. A tap asks for its page (pageRequested); the text is 20 on screens at least 350
// wide, else 18.
Item {
    id: root
    objectName: "inventoryTitleRow"

    property string title
    property int badge: 0
    property int page: 0
    property real screenWidth: width
    readonly property real fontSize: InventoryControls.titleRowFontSize(screenWidth)

    signal pageRequested(int page)

    implicitHeight: 56
    width: parent ? parent.width : 360

    Row {
        anchors.fill: parent
        Repeater {
            model: 2
            delegate: Item {
                id: tab
                required property int index
                readonly property bool current: root.page === index
                objectName: "titleTab_" + index
                width: root.width / 2
                height: root.height

                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    MyText {
                        objectName: "titleTabText_" + tab.index
                        text: tab.index === 0 ? root.title : Lang.get("inventory_unregistered", Lang.language)
                        fontSize: root.fontSize
                        fontWeight: tab.current ? 700 : 500
                        color: Theme.outline
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Rectangle {
                        visible: tab.index === 1
                        objectName: "titleBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(22, badgeText.implicitWidth + 10)
                        height: 22
                        radius: 11
                        color: tab.current ? Theme.outline : Theme.outlineVariant
                        MyText {
                            id: badgeText
                            anchors.centerIn: parent
                            text: String(root.badge)
                            fontSize: 12
                            lineHeightPx: 16
                            color: Theme.dark ? Theme.screenBackground : "white"
                        }
                    }
                }
                Rectangle {
                    visible: tab.current
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 3
                    radius: 1.5
                    color: Theme.outline
                }
                TapHandler { onTapped: root.pageRequested(tab.index) }
            }
        }
    }
}
