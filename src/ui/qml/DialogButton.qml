import QtQuick
import Vurn.Ui

// An action of a dialog: the upper-case title centred over the full width.
Button {
    id: root

    backgroundColor: "transparent"
    fontColor: Theme.outline
    fontSize: 16
    fontWeight: 700
    letterSpacing: 0.75
    upperCase: true
    borderRadius: 8
    mainAxisSize: "max"
    titleAlignment: Text.AlignHCenter
}
