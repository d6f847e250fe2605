import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The movement history of one material (MovementHistoryModel, handed in as "model"): the type
// chips that put one type first, the period, the branch and the variant filter in a pinned
// header, and one row per movement framed in its type's colour. A tap beside it closes it.
OverlayPopup {
    id: root
    objectName: "invoiceItemDetailDialog"

    property MovementHistoryModel model
    readonly property real windowHeight: parent ? parent.height : 600
    readonly property bool wide: windowWidth > 500

    // The inline parts below do not see this file's ids: each is handed the model.
    component TypeChip: Rectangle {
        id: chip
        property MovementHistoryModel history
        property var chipData: ({})
        implicitWidth: chipText.implicitWidth + 20
        implicitHeight: 32
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: chipData.color === "transparent" ? Theme.outline : chipData.color
        MyText {
            id: chipText
            anchors.centerIn: parent
            text: chip.chipData.word || ""
            fontSize: 13
            fontWeight: 600
            color: chip.border.color
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (chip.history) chip.history.sortByType(chip.chipData.type)
        }
    }

    component Chips: Row {
        id: chips
        property MovementHistoryModel history
        spacing: 6
        Repeater {
            model: chips.history ? chips.history.chips : []
            TypeChip {
                required property var modelData
                required property int index
                objectName: "typeChip_" + index
                history: chips.history
                chipData: modelData
            }
        }
    }

    component Tools: Row {
        id: tools
        property MovementHistoryModel history
        spacing: 0
        MyIconButton {
            objectName: "movementDateButton"
            icon.source: Icons.calendar
            iconPadding: 8
            onTapped: if (tools.history) tools.history.pickPeriod()
        }
        ChooseBranchButton {
            objectName: "movementBranchButton"
            iconPadding: 8
            onBranchChanged: oid => { if (tools.history) tools.history.chooseBranch(oid) }
        }
        MyIconButton {
            id: variantButton
            objectName: "movementVariantButton"
            icon.source: Icons.more
            iconPadding: 8
            onTapped: variantMenu.popup(variantButton, 0, variantButton.height)
            Menu {
                id: variantMenu
                objectName: "movementVariantMenu"
                Instantiator {
                    model: tools.history ? tools.history.variantChoices : []
                    onObjectAdded: (index, object) => variantMenu.insertItem(index, object)
                    onObjectRemoved: (index, object) => variantMenu.removeItem(object)
                    delegate: MenuItem {
                        required property var modelData
                        required property int index
                        objectName: "movementVariant_" + index
                        text: modelData.title
                        checkable: true
                        checked: tools.history !== null && modelData.key === tools.history.variantKey
                        onTriggered: if (tools.history) tools.history.chooseVariant(modelData.key)
                    }
                }
            }
        }
    }

    contentItem: Rectangle {
        objectName: "movementBox"
        implicitWidth: Math.min(root.windowWidth - 32, 760)
        implicitHeight: root.windowHeight * 0.6
        radius: 16
        color: Theme.background

        Item {
            id: frame
            anchors.fill: parent
            anchors.margins: 12

            // The pinned header: the name and tools on one line (wide) or two (narrow).
            Item {
                id: head
                objectName: "movementHeader"
                width: parent.width
                height: 100

                Column {
                    anchors.fill: parent
                    spacing: 4
                    visible: root.wide
                    MyText {
                        objectName: "movementTitle"
                        width: parent.width
                        text: root.model ? root.model.title : ""
                        fontSize: 18
                        fontWeight: 700
                        maxLines: 1
                        elide: Text.ElideRight
                    }
                    Row {
                        spacing: 8
                        anchors.right: parent.right
                        Chips { history: root.model; anchors.verticalCenter: parent.verticalCenter }
                        Tools { history: root.model; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                Column {
                    anchors.fill: parent
                    spacing: 6
                    visible: !root.wide
                    Item {
                        width: parent.width
                        height: 48
                        MyText {
                            width: 80
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model ? root.model.title : ""
                            fontWeight: 700
                            maxLines: 2
                            elide: Text.ElideRight
                        }
                        Tools { history: root.model; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
                    }
                    Chips { history: root.model }
                }
            }

            MyText {
                id: filterLine
                objectName: "movementFilter"
                anchors.top: head.bottom
                width: parent.width
                text: root.model ? root.model.periodText + "  ·  " + root.model.variantText : ""
                fontSize: 12
                color: Theme.outline
                maxLines: 1
                elide: Text.ElideRight
            }

            MyText {
                id: errorLine
                objectName: "movementError"
                anchors.top: filterLine.bottom
                anchors.topMargin: visible ? 4 : 0
                width: parent.width
                height: visible ? implicitHeight : 0
                visible: root.model !== null && root.model.loadError !== ""
                text: root.model ? root.model.loadError : ""
                color: Theme.errorRed
                fontSize: 14
            }

            ListView {
                id: list
                objectName: "movementList"
                anchors.top: errorLine.bottom
                anchors.topMargin: 8
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                spacing: 8
                model: root.model ? root.model.rowModel : null

                delegate: DefaultTile {
                    required property var modelData
                    required property int index
                    objectName: "movementRow_" + index
                    tileWidth: list.width
                    horizontalInset: 0
                    marginBottom: 0
                    title: modelData.title
                    subTitle: modelData.subTitle
                    borderStyle: "solid"
                    borderColor: modelData.color === "transparent" ? "transparent" : modelData.color
                    trailingWidth: Math.min(list.width * 0.4, 220)
                    trailing: Component {
                        TileTrailingText {
                            text: modelData.trailing
                            fontWeight: 700
                        }
                    }
                }
            }

            MyText {
                objectName: "movementEmpty"
                anchors.centerIn: list
                visible: root.model !== null && root.model.emptyText !== ""
                text: root.model ? root.model.emptyText : ""
                color: Theme.outline
            }
        }
    }
}
