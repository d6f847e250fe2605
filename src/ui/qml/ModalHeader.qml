import QtQuick
import Vurn.Ui

// The drag handle at the top of a bottom sheet: a 48 × 4 bar centred in a box `width` wide
// (the window's width unless given) with 8 above and below.
Item {
    id: root
    objectName: "modalHeader"

    implicitWidth: Window.width
    implicitHeight: 20

    Rectangle {
        anchors.centerIn: parent
        width: 48
        height: 4
        radius: 8
        color: Theme.lightGrey
    }
}
