import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// One item of the floating bottom bar: an icon in a 60 circle, with an orange bar under the
// selected one.
T.AbstractButton {
    id: root

    property int index: 0
    // The icon is icon.source.
    property bool selected: false
    property real leftMargin: 0
    property real rightMargin: 0
    property color activeColor: Theme.onSecondary

    signal itemTapped(int index)
    signal itemLongPressed(int index)

    implicitWidth: 60
    implicitHeight: 60
    padding: 0
    onClicked: root.itemTapped(root.index)
    onPressAndHold: root.itemLongPressed(root.index)

    background: Rectangle {
        radius: 30
        color: root.pressed ? Qt.rgba(0, 0, 0, 0.08) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    contentItem: Item {
        SvgIcon {
            anchors.fill: parent
            anchors.margins: 18
            size: 24
            source: root.icon.source
            color: root.selected ? root.activeColor : Theme.grey
        }
        Rectangle {
            objectName: "selectedMark"
            visible: root.selected
            x: 12
            width: parent.width - 24
            height: 2
            radius: 2
            y: parent.height - 8 - height
            color: Theme.orange
        }
    }
}
