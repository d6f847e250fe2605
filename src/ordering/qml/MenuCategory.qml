import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Ordering

// A category chip: filled with the colour when selected, a dot before the name when the
// category has products in the cart.
Item {
    id: root
    objectName: "menuCategory"

    property string name
    property bool selected: false
    property int qty: 0
    property color color: "#F4841A"
    property real cornerRadius: 50
    property real outerMargin: 0
    property real rightMargin: 0
    property bool showBorder: true

    signal tapped()

    implicitWidth: chip.width + outerMargin + rightMargin
    implicitHeight: chip.height + outerMargin

    Rectangle {
        id: chip
        x: root.outerMargin
        y: root.outerMargin
        width: row.implicitWidth + 48
        height: Math.ceil(row.implicitHeight) + 16
        radius: Math.min(root.cornerRadius, height / 2)
        color: root.selected ? root.color : Theme.onBackground
        border.width: root.showBorder ? 1 : 0
        border.color: root.color

        MouseArea {
            id: tap
            anchors.fill: parent
            onClicked: root.tapped()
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
            GroupDot {
                visible: root.qty >= 1
                Layout.rightMargin: 8
                size: 8
                color: root.selected ? Theme.onBackground : root.color
            }
            MyText {
                objectName: "categoryName"
                text: root.name
                fontSize: 14
                lineHeightPx: 20
                fontWeight: root.selected ? Font.Bold : Font.Normal
                wrapMode: Text.NoWrap
                maxLines: 1
                color: root.selected ? "white" : Theme.outline
            }
        }
    }
}
