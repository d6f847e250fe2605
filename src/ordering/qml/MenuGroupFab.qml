import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
import Vurn.Ordering

// The floating group button of the fab layout: a round button in the default colour that opens
// upwards into one entry per group, over a dimmed screen.
Item {
    id: root
    objectName: "menuGroupFab"

    required property GroupStripModel strip
    property bool open: false

    signal groupTapped(int row)

    // The dimmed screen while open.
    Rectangle {
        parent: root.parent
        anchors.fill: parent
        visible: root.open
        color: Qt.rgba(1, 1, 1, 0.8)
        MouseArea { anchors.fill: parent; onClicked: root.open = false }
    }

    Column {
        id: entries
        anchors.right: fab.right
        anchors.bottom: fab.top
        anchors.bottomMargin: 12
        spacing: 10
        visible: root.open || opacity > 0
        opacity: root.open ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Repeater {
            model: root.strip
            delegate: Row {
                id: entry
                required property int index
                required property string name
                required property string svgUrl
                anchors.right: parent.right
                spacing: 12
                layoutDirection: Qt.RightToLeft
                Rectangle {
                    width: 44
                    height: 44
                    radius: 22
                    color: root.strip.defaultAccent
                    GroupIcon {
                        anchors.centerIn: parent
                        source: entry.svgUrl
                        size: 24
                        tint: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: { root.open = false; root.groupTapped(entry.index) }
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: label.implicitWidth + 16
                    height: label.implicitHeight + 8
                    radius: 6
                    color: "white"
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                    MyText {
                        id: label
                        anchors.centerIn: parent
                        text: entry.name
                        fontSize: 14
                        lineHeightPx: 20
                        wrapMode: Text.NoWrap
                        color: "#00394D"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: { root.open = false; root.groupTapped(entry.index) }
                    }
                }
            }
        }
    }

    RoundButton {
        id: fab
        objectName: "menuGroupFabButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 56
        height: 56
        Material.background: root.strip.defaultAccent
        icon.source: root.open ? Icons.close : Icons.more
        icon.color: "white"
        onClicked: root.open = !root.open
    }
}
