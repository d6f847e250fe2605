import QtQuick
import Vurn.Ui

// The shared key grid: the keys in their order, three to a row, in square cells; the label
// "backspace" is the backspace key. key(label) reports every other key with its label as given.
Item {
    id: root

    property var keys: Keypads.sharedKeys()
    property int columns: 3
    property real spacing: 6
    // The largest cell: 100 across for up to 20 keys, 80 for more.
    property real maxCellExtent: Keypads.keyCellExtent(keys.length)
    // The key face: the theme background with the program's key shadow.
    property color keyColor: Theme.background
    property string backspaceIcon: Icons.backspace

    signal key(string label)
    signal backspace()

    readonly property real cell: Math.min(maxCellExtent, (width - (columns - 1) * spacing) / columns)

    implicitWidth: columns * maxCellExtent + (columns - 1) * spacing
    implicitHeight: Math.ceil(keys.length / columns) * (cell + spacing) - spacing

    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: root.columns
        spacing: root.spacing

        Repeater {
            model: root.keys
            delegate: Item {
                id: keyCell
                required property string modelData
                width: root.cell
                height: root.cell

                // The shadow under a key: one pixel lower, in the theme background colour.
                Rectangle {
                    visible: keyCell.modelData !== "backspace"
                    anchors.fill: parent
                    anchors.topMargin: 1
                    anchors.bottomMargin: -1
                    radius: 4
                    color: Qt.darker(Theme.background, 1.08)
                }

                Button {
                    objectName: "key_" + keyCell.modelData
                    visible: keyCell.modelData !== "backspace"
                    anchors.fill: parent
                    title: keyCell.modelData.toUpperCase()
                    fontSize: 30
                    lineHeight: 40
                    fontWeight: 500
                    titlePadding: 0
                    borderRadius: 4
                    mainAxisSize: "max"
                    titleAlignment: Text.AlignHCenter
                    backgroundColor: root.keyColor
                    onTapped: root.key(keyCell.modelData)
                }

                MyIconButton {
                    objectName: "key_backspace"
                    visible: keyCell.modelData === "backspace"
                    anchors.fill: parent
                    borderRadius: 4
                    icon.source: root.backspaceIcon
                    icon.color: Theme.outline
                    iconPadding: (root.cell - 28) / 2
                    icon.width: 28
                    onTapped: root.backspace()
                }
            }
        }
    }
}
