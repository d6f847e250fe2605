import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The groups sheet or the categories sheet: the rows in order (the group's icon on the left, the
// radio mark on the right), the edit button (with a chosen row) and the add button in the header,
// "choose" at the foot. A press and hold lifts a row; dropping it between two rows moves it
// there. CatalogueOrderModel holds the list, the choice and the flows.
ListSheet {
    id: root
    objectName: sheetModel && sheetModel.isGroups ? "productGroupsSheet" : "productCategoriesSheet"

    required property CatalogueOrderModel sheetModel

    title: root.sheetModel ? Lang.get(root.sheetModel.titleKey, Lang.language) : ""
    header.subTitle: root.sheetModel ? root.sheetModel.subTitleKeys.map(k => Lang.get(k, Lang.language)).join("\n") : ""
    rowHeight: 64
    rowsCount: root.sheetModel ? root.sheetModel.count : 0
    top: root.sheetModel ? CatalogueSheets.top(root.sheetModel.sheet, root.rowsCount) : 100
    bottom: 88
    share: root.sheetModel ? CatalogueSheets.share(root.sheetModel.sheet, root.rowsCount) : 0.3
    minShare: root.sheetModel ? CatalogueSheets.minShare(root.sheetModel.sheet, root.rowsCount) : 0.3
    model: root.sheetModel ? root.sheetModel.rows : []
    list.objectName: "catalogueOrderList"
    list.interactive: root.dragFrom < 0

    // The row being dragged, -1 while none is.
    property int dragFrom: -1
    property real dragY: 0

    Connections {
        target: root.sheetModel
        function onCloseRequested(answer) { root.finish(answer) }
    }

    header.leading: Component {
        Item {
            width: 48
            height: 48
            MyIconButton {
                objectName: "catalogueEditButton"
                anchors.fill: parent
                visible: root.sheetModel ? root.sheetModel.hasChosen : false
                iconPadding: 12
                icon.source: Icons.edit
                icon.width: 22
                onTapped: root.sheetModel.edit()
            }
        }
    }
    header.trailing: Component {
        MyIconButton {
            objectName: "catalogueAddButton"
            width: 48
            height: 48
            iconPadding: 12
            icon.source: Icons.add
            icon.width: 24
            onTapped: root.sheetModel.add()
        }
    }

    MyText {
        objectName: "catalogueEmpty"
        visible: root.rowsCount === 0
        anchors.centerIn: parent
        text: Lang.get("no_items_to_display", Lang.language)
        color: Theme.outlineVariant
    }

    delegate: Item {
        id: row
        required property var modelData
        required property int index
        objectName: "catalogueRow_" + index
        width: ListView.view.width
        height: root.rowHeight
        z: root.dragFrom === index ? 2 : 1

        Rectangle {
            id: raised
            width: parent.width
            height: parent.height
            y: root.dragFrom === row.index ? root.dragY - row.y - root.rowHeight / 2 : 0
            radius: 8
            color: root.dragFrom === row.index ? Theme.onBackground : "transparent"
            border.color: root.dragFrom === row.index ? Theme.outlineVariant : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }

            DefaultTile {
                objectName: "catalogueTile"
                width: parent.width
                height: root.rowHeight
                tileWidth: width
                horizontalInset: 0
                marginBottom: 0
                titlePaddingTop: 20
                title: row.modelData.title
                leadingType: row.modelData.hasIcon ? "svgNetwork" : "none"
                svg: row.modelData.svgUrl
                leadingSize: 48
                trailingWidth: 40
                trailing: Component {
                    Item {
                        width: 40
                        height: 24
                        RadioIcon {
                            objectName: "catalogueRadio"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            isSelected: row.modelData.chosen
                        }
                    }
                }
            }
        }

        MouseArea {
            objectName: "catalogueRowArea"
            anchors.fill: parent
            pressAndHoldInterval: 400
            onClicked: root.sheetModel.tap(row.index)
            onPressAndHold: mouse => {
                root.dragY = row.y + mouse.y
                root.dragFrom = row.index
            }
            onPositionChanged: mouse => {
                if (root.dragFrom === row.index)
                    root.dragY = row.y + mouse.y
            }
            onReleased: {
                if (root.dragFrom !== row.index)
                    return
                const drop = Math.max(0, Math.min(root.rowsCount, Math.floor((root.dragY + root.rowHeight / 2) / root.rowHeight)))
                const from = root.dragFrom
                root.dragFrom = -1
                root.sheetModel.move(from, drop)
            }
            onCanceled: root.dragFrom = -1
        }
    }

    NextButton {
        objectName: "catalogueChooseButton"
        visible: root.sheetModel ? root.sheetModel.showChoose : false
        x: 16
        y: parent ? parent.height - height - 16 : 0
        width: parent ? parent.width - 32 : 0
        title: Lang.get("choose", Lang.language).toUpperCase()
        onTapped: root.sheetModel.choose()
    }

    MyText {
        objectName: "catalogueOrderFailure"
        visible: root.sheetModel ? root.sheetModel.failure !== "" : false
        x: 16
        y: parent ? parent.height - 88 - height : 0
        width: parent ? parent.width - 32 : 0
        horizontalAlignment: Text.AlignHCenter
        text: root.sheetModel ? root.sheetModel.failure : ""
        color: Theme.errorRed
        fontSize: 12
        maxLines: 2
    }
}
