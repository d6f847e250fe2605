import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// A group's chip of the horizontal lists: the icon (when shown) and the name, bordered when
// selected, with a dot when the group has products in the cart.
Item {
    id: root
    objectName: "menuGroupList"

    property string name
    property string svgUrl
    property bool selected: false
    property int qty: 0
    property color dotColor: "#F4841A"
    property real cornerRadius: 0
    property real leftMargin: 0
    property real rightMargin: 0
    property bool showIcon: false
    property bool longPressable: false

    signal tapped()
    signal longPressed()

    implicitWidth: chip.implicitWidth + leftMargin + rightMargin
    implicitHeight: chip.implicitHeight

    Rectangle {
        id: chip
        x: root.leftMargin
        height: parent.height
        implicitWidth: row.implicitWidth + 40
        implicitHeight: row.implicitHeight + 16
        width: implicitWidth
        radius: root.cornerRadius
        color: Theme.onBackground
        border.width: root.selected ? 1 : 0
        border.color: Theme.onSecondary

        MouseArea {
            id: tap
            anchors.fill: parent
            onClicked: root.tapped()
            onPressAndHold: if (root.longPressable) root.longPressed()
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.08)
            visible: tap.pressed
        }
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 0
            GroupIcon {
                visible: root.showIcon
                source: root.showIcon ? root.svgUrl : ""
                size: 24
                Layout.rightMargin: 8
            }
            MyText {
                objectName: "groupName"
                text: root.name
                fontSize: 16
                lineHeightPx: 22
                fontWeight: root.selected ? Font.Bold : Font.DemiBold
                wrapMode: Text.NoWrap
                maxLines: 1
                color: Theme.outline
            }
            GroupDot {
                visible: root.qty >= 1
                Layout.leftMargin: 8
                size: 8
                color: root.dotColor
            }
        }
    }
}
