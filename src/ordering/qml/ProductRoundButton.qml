import QtQuick
import Vurn.Ui
import Vurn.Ordering

// The cards' minus and cross buttons: a white icon in a circle of black at 12 %.
MyIconButton {
    id: root

    property real iconSize: 24
    property real inner: 8

    icon.source: Icons.close
    icon.width: iconSize
    icon.color: "white"
    iconPadding: inner
    backgroundColor: Qt.rgba(0, 0, 0, 0.12)
    borderRadius: 50
    implicitWidth: iconSize + 2 * inner
    implicitHeight: iconSize + 2 * inner
}
