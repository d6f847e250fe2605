import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Inventory

// A labelled, underlined drop-down of the values of one enumeration (permission levels,
// measures). Each value shows as its own name (the text after the last "."). Disabled, it shows
// no arrow and ignores choices; enabled, picking a value says valueChosen(index).
Item {
    id: root
    objectName: "customDropdownField"

    property bool enabledField: true
    property string label
    // The values' text forms, in order, and the index of the current one.
    property var values: []
    property int currentIndex: -1
    property color textColor: Theme.outline
    property color borderColor: Theme.outlineVariant

    signal valueChosen(int index)

    implicitWidth: 280
    implicitHeight: labelText.height + box.height + 4

    MyText {
        id: labelText
        text: root.label
        fontSize: 12
        lineHeightPx: 16
        color: root.textColor
    }

    ComboBox {
        id: box
        objectName: "dropdownBox"
        y: labelText.height + 4
        width: root.width
        enabled: root.enabledField
        // Room between the value's descenders and the underline.
        bottomPadding: 8
        model: root.values.map(v => InventoryControls.valueName(String(v)))
        currentIndex: root.currentIndex
        indicator: SvgIcon {
            objectName: "dropdownArrow"
            visible: root.enabledField
            x: box.width - width - 4
            y: (box.height - height) / 2
            size: 24
            source: Icons.chevronDown
            color: root.textColor
        }
        contentItem: MyText {
            leftPadding: 0
            text: box.displayText
            color: root.textColor
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: "transparent"
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: root.borderColor
            }
        }
        onActivated: index => {
            if (root.enabledField)
                root.valueChosen(index)
        }
    }
}
