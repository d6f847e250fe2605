import QtQuick
import QtQuick.Controls.Material
import Vurn.Ui

// The on/off switch: shows `value`; a change reports the new value through changed(value) and
// waits for the caller to hand it back.
Switch {
    id: root
    property bool value: false
    signal toggledTo(bool value)

    checked: value
    scale: 0.85
    Material.accent: Theme.secondary
    onToggled: {
        const wanted = checked
        checked = Qt.binding(() => root.value)
        root.toggledTo(wanted)
    }
}
