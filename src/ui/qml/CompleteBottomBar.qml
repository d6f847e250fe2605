import QtQuick
import Vurn.Ui
import QtQuick.Controls.Material.impl as MaterialImpl

// The floating icon bar at the foot of the home shell. itemTapped(index) for every tap (also on
// the selected item); itemLongPressed(index) only for a long press on the selected item.
Item {
    id: root

    property int selectedIndex: 0
    property var icons: []
    property real itemSpacing: 4
    property color activeColor: Theme.onSecondary
    // Whether a long press on the selected item does anything.
    property bool hasLongPress: false
    property real bottomInset: 0

    signal itemTapped(int index)
    signal itemLongPressed(int index)

    // The margins of an item from the spacing: the outer items have the full spacing outside.
    function itemMargins(index, count, s) {
        if (s === 0)
            return [0, 0]
        if (count < 2)
            return [s / 2, s / 2]
        if (index === 0)
            return [s, s / 2]
        if (index === count - 1)
            return [s / 2, s]
        return [s / 2, s / 2]
    }

    implicitHeight: 60 + bottomInset + 16
    implicitWidth: pill.width + 48

    Rectangle {
        id: pill
        objectName: "bottomBarPill"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.bottomInset + 16
        height: 60
        width: itemsRow.implicitWidth
        radius: 30
        color: Theme.onBackground
        visible: root.icons.length > 0

        // Black at 8 %, blur 10, spread 4.
        MaterialImpl.BoxShadow {
            z: -1
            source: pill
            visible: root.icons.length > 0
            color: Qt.rgba(0, 0, 0, 0.08)
            blurRadius: 10
            spreadRadius: 4
        }

        Row {
            id: itemsRow
            Repeater {
                model: root.icons
                delegate: Item {
                    required property int index
                    required property var modelData
                    readonly property var margins: root.itemMargins(index, root.icons.length, root.itemSpacing)
                    objectName: "bottomBarSlot" + index
                    width: 60 + margins[0] + margins[1]
                    height: 60
                    CompleteBottomBarItem {
                        objectName: "bottomBarItem" + parent.index
                        x: parent.margins[0]
                        index: parent.index
                        icon.source: parent.modelData
                        selected: parent.index === root.selectedIndex
                        activeColor: root.activeColor
                        onItemTapped: i => root.itemTapped(i)
                        onItemLongPressed: i => {
                            if (i === root.selectedIndex && root.hasLongPress)
                                root.itemLongPressed(i)
                        }
                    }
                }
            }
        }
    }
}
