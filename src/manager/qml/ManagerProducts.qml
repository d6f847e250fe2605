import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// What the branch sells and at what price: the group chips (a long press opens or closes a whole
// group), the category chips of the selected group, and one row per product with its price and
// its on/off switch. A tap on a row opens the product's editor.
Page {
    id: root
    objectName: "managerProducts"

    // The branch whose menu is shown.
    property string branchId: ""
    property string result: ""
    readonly property alias model: products

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    ManagerProductsModel {
        id: products
        branchId: root.branchId
        onEditorRequested: productId => root.openEditor(productId)
    }

    Component.onCompleted: Qt.callLater(products.refresh)

    // The nearest screen stack above this page.
    function stackView() {
        for (let p = root.parent; p; p = p.parent) {
            if (p.depth !== undefined && typeof p.push === "function")
                return p
        }
        return null
    }

    function openEditor(productId) {
        const stack = root.stackView()
        if (stack)
            stack.push(editorPage, {list: products, productId: productId})
    }

    Component {
        id: editorPage
        ManagerProductDetail {}
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "managerProductsAppBar"
        title: products.title
    }

    ListView {
        id: list
        objectName: "managerProductsList"
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        model: products.rows

        header: Column {
            width: list.width
            topPadding: 8
            bottomPadding: 8
            spacing: 8
            ListView {
                objectName: "managerProductsGroups"
                x: 16
                width: parent.width - 32
                height: products.groups.length > 0 ? 44 : 0
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: products.groups
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "managerProductsGroup-" + index
                    height: 44
                    width: chipRow.implicitWidth + 24
                    radius: Math.min(products.groupRadius, height / 2)
                    readonly property color tint: products.groupColor !== "" ? products.groupColor : Theme.orange
                    color: modelData.selected ? tint : Theme.onBackground
                    border.width: 1
                    border.color: tint
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        SvgIcon {
                            visible: chip.modelData.svgUrl !== ""
                            // The group icon is a picture of the service, not an asset.
                            isNetwork: true
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: chip.modelData.svgUrl
                            color: chip.modelData.selected ? "white" : chip.tint
                        }
                        MyText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.name
                            fontWeight: 600
                            fontSize: 14
                            color: chip.modelData.selected ? "white" : chip.tint
                        }
                    }
                    TapHandler {
                        onTapped: products.chooseGroup(chip.modelData.id)
                        onLongPressed: products.askGroup(chip.modelData.id)
                    }
                }
            }
            ListView {
                objectName: "managerProductsCategories"
                visible: products.categories.length > 0
                x: 16
                width: parent.width - 32
                height: visible ? 36 : 0
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: products.categories
                delegate: Rectangle {
                    id: category
                    required property var modelData
                    required property int index
                    objectName: "managerProductsCategory-" + index
                    height: 36
                    width: categoryText.implicitWidth + 24
                    radius: 18
                    // The chosen category is filled with the accent, the others are outlined in
                    // it on the theme's own chip colour, so the chosen one stands out in either
                    // theme.
                    color: modelData.selected ? Theme.orange : Theme.onBackground
                    border.width: 1
                    border.color: Theme.orange
                    MyText {
                        id: categoryText
                        anchors.centerIn: parent
                        text: category.modelData.name
                        fontSize: 14
                        fontWeight: category.modelData.selected ? Font.Bold : Font.Normal
                        color: category.modelData.selected ? "white" : Theme.outline
                    }
                    TapHandler { onTapped: products.chooseCategory(category.modelData.id) }
                }
            }
        }

        delegate: Item {
            id: row
            required property var record
            required property int index
            objectName: "managerProduct-" + index
            width: Math.min(list.width, 720)
            x: (list.width - width) / 2
            height: tile.implicitHeight

            DefaultTile {
                id: tile
                x: 16
                width: row.width - 32
                tileWidth: row.width - 32
                marginBottom: 6
                leadingType: row.record.imageUrl !== "" ? "networkImageFilled" : "none"
                image: row.record.imageUrl
                leadingSize: 56
                title: row.record.name
                subTitle: row.record.priceText
                titlePaddingTop: 10
                titlePaddingBottom: 10
                trailingWidth: 64
                trailing: Component {
                    MySwitch {
                        objectName: "managerProductSwitch"
                        value: row.record.isActive
                        onToggledTo: value => products.setActive(row.record.productId, value)
                    }
                }
                onTapped: products.openEditor(row.record.productId)
            }
        }

        footer: Item { width: 1; height: 16 }
    }

    PullToRefresh {
        objectName: "managerProductsPull"
        flickable: list
        refreshing: products.refreshing
        onRefresh: products.refresh()
    }
}
