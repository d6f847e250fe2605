import QtQuick
import Vurn.Ui
import QtQuick.Templates as T

// A text tab: the selected one in the on-secondary colour over an orange line.
T.AbstractButton {
    id: root

    property bool selected: false
    property string title
    property real itemWidth: 100

    signal tapped()

    implicitWidth: itemWidth
    implicitHeight: 40
    padding: 0
    onClicked: root.tapped()

    contentItem: Item {
        MyText {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: 12
            text: root.title
            fontWeight: 700
            fontSize: 12
            letterSpacing: 1
            lineHeightPx: 16
            maxLines: 1
            horizontalAlignment: Text.AlignHCenter
            color: root.selected ? Theme.onSecondary : Theme.surfaceVariant
        }
        Rectangle {
            objectName: "tabLine"
            visible: root.selected
            anchors.bottom: parent.bottom
            width: parent.width
            height: 2
            color: Theme.secondary
        }
    }
}
