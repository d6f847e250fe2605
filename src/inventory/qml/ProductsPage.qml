import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The technology cards (ProductsPageModel): the inventory's products with their card lines on
// page 0, the menu products not yet registered on page 1, under the title row and the search
// field; the cost adjustment and a refresh in the app bar.
Page {
    id: root
    objectName: "productsPage"

    property var master: null
    property var iMaster: ({})
    property string masterId: ""
    readonly property alias model: vm
    readonly property real sideMargin: width < 350 ? 4 : 16

    ProductsPageModel {
        id: vm
        master: root.master
        iMaster: root.iMaster
        onSearchFocusCleared: searchField.focus = false
    }

    Component.onCompleted: vm.start()

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "productsAppBar"
        title: Lang.get("inventory_tech_cards", Lang.language)
        subTitle: root.master ? root.master.name : ""
        actions: [
            MyIconButton {
                objectName: "productsAdjustCost"
                icon.source: Icons.asset("money")
                onTapped: vm.adjustCost()
            },
            MyIconButton {
                objectName: "productsRefresh"
                icon.source: Icons.refresh
                onTapped: vm.refresh()
            }
        ]
    }

    Spinner {
        objectName: "productsSpinner"
        anchors.centerIn: parent
        visible: vm.loading
    }

    Column {
        id: content
        visible: !vm.loading
        anchors.fill: parent

        InventoryTitleRow {
            id: titleRow
            objectName: "productsTitleRow"
            width: parent.width
            screenWidth: root.width
            title: Lang.get("techcard_products", Lang.language)
            badge: vm.newProductCount
            page: vm.page
            onPageRequested: page => vm.page = page
        }

        Item {
            id: searchBox
            width: parent.width
            height: searchField.height + 16
            MyTextField {
                id: searchField
                objectName: "productsSearch"
                x: root.sideMargin
                y: 8
                width: parent.width - 2 * root.sideMargin
                labelText: Lang.get("techcard_search", Lang.language)
                fillColor: Theme.onBackground
                action: Qt.EnterKeySearch
                onTextChanged: vm.searchText = text
                suffixIcon: Component {
                    MyIconButton {
                        iconPadding: 8
                        icon.source: Icons.search
                    }
                }
            }
        }

        // The text keeps its own height; the room it takes is set around it.
        Item {
            id: failure
            x: root.sideMargin
            width: parent.width - 2 * root.sideMargin
            visible: vm.loadError !== ""
            height: visible ? failureText.implicitHeight + 8 : 0

            MyText {
                id: failureText
                objectName: "productsError"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: vm.loadError
                color: Theme.errorRed
            }
        }

        SwipeView {
            id: pages
            objectName: "productsPages"
            width: parent.width
            height: parent.height - titleRow.height - searchBox.height - failure.height
                    - (addButton.visible ? addButton.height + 16 : 0)
            clip: true
            currentIndex: vm.page
            onCurrentIndexChanged: vm.page = currentIndex

            // Page 0: the inventory products.
            Item {
                ListView {
                    id: productList
                    objectName: "inventoryProducts"
                    anchors.fill: parent
                    anchors.leftMargin: root.sideMargin
                    anchors.rightMargin: root.sideMargin
                    clip: true
                    topMargin: 4
                    bottomMargin: 16
                    spacing: 12
                    model: vm.productModel
                    delegate: DefaultTileGrouped {
                        id: group
                        required property var modelData
                        required property int index
                        objectName: "productGroup_" + index
                        width: ListView.view.width
                        title: modelData.title
                        upperCaseTitle: false
                        titleFontSize: 16
                        titleLineHeight: 24
                        collapsible: true
                        // A row opens folded as its product's display flag says (set:
                        // folded); the model keeps the flag when a row is folded or unfolded.
                        initiallyExpanded: !modelData.folded
                        showLeadingIcon: modelData.folded
                        leadingIcon: Icons.asset("box")
                        onExpansionChanged: open => vm.setFolded(index, !open)

                        Repeater {
                            model: group.modelData.lines
                            delegate: DefaultTile {
                                id: lineTile
                                required property var modelData
                                required property int index
                                objectName: "productLine_" + group.index + "_" + index
                                width: group.width
                                tileWidth: group.width
                                title: modelData.title
                                subTitle: modelData.subTitle
                                trailingWidth: modelData.trailing !== "" ? 120 : 0
                                trailing: Component {
                                    TileTrailingText {
                                        objectName: "lineAmount"
                                        text: lineTile.modelData.trailing
                                    }
                                }
                            }
                        }
                        AddAndDeleteButton {
                            objectName: "productButtons_" + group.index
                            width: group.width
                            padding: 8
                            addLabel: group.modelData.editLabel
                            deleteLabel: Lang.get("inventory_delete", Lang.language)
                            onAddTapped: vm.editProduct(group.index)
                            onDeleteTapped: vm.deleteProduct(group.index)
                        }
                    }
                    footer: Item {
                        width: productList.width
                        height: vm.productsEmptyText !== "" ? 72 : 0
                        MyText {
                            objectName: "productsEmpty"
                            anchors.centerIn: parent
                            visible: vm.productsEmptyText !== ""
                            text: vm.productsEmptyText
                            color: Theme.outline
                        }
                    }
                }
            }

            // Page 1: the menu products not yet registered.
            Item {
                ListView {
                    id: newList
                    objectName: "newProducts"
                    anchors.fill: parent
                    anchors.leftMargin: root.sideMargin
                    anchors.rightMargin: root.sideMargin
                    clip: true
                    topMargin: 4
                    bottomMargin: 16
                    model: vm.newProductModel
                    delegate: DefaultTile {
                        required property var modelData
                        required property int index
                        objectName: "newProduct_" + index
                        width: newList.width
                        tileWidth: newList.width
                        leadingType: "checkBox"
                        isChecked: modelData.checked
                        title: modelData.title
                        subTitle: modelData.subTitle
                        onTapped: vm.toggleNew(index)
                    }
                    footer: Item {
                        width: newList.width
                        height: vm.newProductsEmptyText !== "" ? 72 : 0
                        MyText {
                            objectName: "newProductsEmpty"
                            anchors.centerIn: parent
                            visible: vm.newProductsEmptyText !== ""
                            text: vm.newProductsEmptyText
                            color: Theme.outline
                        }
                    }
                }
            }
        }

        NextButton {
            id: addButton
            objectName: "productsButton"
            visible: vm.showButton
            x: root.sideMargin
            width: parent.width - 2 * root.sideMargin
            title: vm.buttonTitle
            onTapped: vm.pressButton()
        }
    }

    InventoryToast {}
}
