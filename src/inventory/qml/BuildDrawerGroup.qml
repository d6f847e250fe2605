import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The materials screen's end drawer: the catalogue's groups with a tick each for those the
// restaurant uses, and under a ticked group its categories, bold when the restaurant uses them.
// It keeps nothing of its own: the ticks and the requests are the screen's model's.
Drawer {
    id: root

    property MaterialsModel model: null
    // The accent #00394D, orange on the dark theme where #00394D is the background.
    readonly property color accent: Theme.dark ? Theme.secondary : "#00394D"

    edge: Qt.RightEdge
    width: Math.min(360, (parent ? parent.width : 360) * 0.85)
    height: parent ? parent.height : 0

    background: Rectangle { color: Theme.onBackground }

    Flickable {
        id: scroller
        objectName: "drawerList"
        anchors.fill: parent
        anchors.bottomMargin: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
        contentHeight: column.height + 24
        clip: true

        Column {
            id: column
            width: scroller.width

            Item { width: 1; height: 40 }

            Rectangle {
                objectName: "drawerHeader"
                x: 16
                width: parent.width - 32
                height: headerColumn.height + 32
                radius: 8
                color: root.accent
                Column {
                    id: headerColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8
                    MyText {
                        width: parent.width
                        text: Lang.get("materials_groups", Lang.language)
                        color: "white"
                        fontSize: 22
                        fontWeight: 700
                    }
                    MyText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: Lang.get("materials_groups_hint", Lang.language)
                        color: "#C8D3D8"
                    }
                }
            }

            Item { width: 1; height: 12 }

            Repeater {
                model: root.model ? root.model.drawerGroups : []
                delegate: Column {
                    id: groupColumn
                    required property var modelData
                    required property int index
                    objectName: "drawerGroup_" + index
                    width: column.width

                    Item {
                        width: parent.width
                        height: 52
                        CheckBox {
                            id: tick
                            objectName: "drawerGroupTick_" + groupColumn.index
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            checked: groupColumn.modelData.ticked
                            Material.accent: root.accent
                            onToggled: {
                                const wanted = checked
                                checked = Qt.binding(() => groupColumn.modelData.ticked)
                                root.model.tickGroup(groupColumn.index, wanted)
                            }
                        }
                        MyText {
                            anchors.left: tick.right
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: groupColumn.modelData.name
                            elide: Text.ElideRight
                            fontWeight: 500
                        }
                        TapHandler {
                            onTapped: root.model.tickGroup(groupColumn.index, !groupColumn.modelData.ticked)
                        }
                    }

                    Repeater {
                        model: groupColumn.modelData.categories
                        delegate: Item {
                            required property var modelData
                            required property int index
                            objectName: "drawerCategory_" + groupColumn.index + "_" + index
                            x: 16
                            width: groupColumn.width - 32
                            height: 44
                            opacity: groupColumn.modelData.linked ? 1 : 0.5
                            MyText {
                                anchors.left: parent.left
                                anchors.leftMargin: 40
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: parent.modelData.name
                                elide: Text.ElideRight
                                fontWeight: parent.modelData.ticked ? 700 : 400
                                color: parent.modelData.ticked ? Theme.outline : Theme.grey
                            }
                            TapHandler {
                                enabled: groupColumn.modelData.linked
                                onTapped: root.model.tapDrawerCategory(groupColumn.index, parent.index)
                            }
                        }
                    }

                    Rectangle {
                        x: 16
                        width: parent.width - 32
                        height: 1
                        color: Theme.lightGrey
                    }
                }
            }
        }
    }
}
