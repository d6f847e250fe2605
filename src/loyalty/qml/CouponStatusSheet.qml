import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui

// The card state sheet: the five states, the radio mark on `current` (none for any other number),
// and, when asked, a clear button. A row answers its state's number; the clear button "clear".
BottomSheet {
    id: root
    objectName: "couponStatusSheet"

    property int current: 10
    property bool showClearIcon: true

    readonly property var states: ["active", "locked", "used", "invalid", "cancelled"]

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: column.implicitHeight + 48

        Column {
            id: column
            width: parent.width

            ModalHeader {
                anchors.horizontalCenter: parent.horizontalCenter
                SheetDragHandler { sheet: root }
            }
            Item {
                width: parent.width
                height: root.showClearIcon ? 48 : 0
                MyIconButton {
                    objectName: "statusClear"
                    visible: root.showClearIcon
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    icon.source: Icons.close
                    onTapped: root.finish("clear")
                }
            }
            Column {
                x: 16
                width: parent.width - 32
                topPadding: 8
                Repeater {
                    model: root.states
                    delegate: DefaultTile {
                        required property string modelData
                        required property int index
                        objectName: "statusRow_" + index
                        width: parent.width
                        title: Lang.get(modelData, Lang.language)
                        trailingWidth: 28
                        trailing: Component {
                            Item {
                                implicitHeight: 24
                                RadioIcon {
                                    anchors.right: parent.right
                                    isSelected: root.current === index
                                }
                            }
                        }
                        onTapped: root.finish(String(index))
                    }
                }
            }
        }
    }
}
