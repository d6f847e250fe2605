import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The stock materials of the inventory restaurant, by group and category. Management (the
// default) edits them through the material sheet and chooses the restaurant's groups in the end
// drawer; with isSearch a tap asks for the material's movement history instead. MaterialsModel
// holds the lists, the search and every rule; this page lays them out.
Page {
    id: root
    objectName: "materialsPage"

    // The inventory restaurant's oid (the home hands it over); the provider's while empty.
    property string masterId: ""
    property bool isSearch: false
    property bool isInvoice: false
    // A picker's model (openMaterialsPicker), used instead of the page's own.
    property MaterialsModel pickerModel: null
    readonly property MaterialsModel materials: pickerModel ? pickerModel : ownModel
    readonly property MaterialsModel model: materials
    // The accent #00394D, orange on the dark theme where #00394D is the background.
    readonly property color accent: Theme.dark ? Theme.secondary : "#00394D"

    MaterialsModel {
        id: ownModel
        masterId: root.masterId
        isSearch: root.isSearch
        isInvoice: root.isInvoice
    }

    Connections {
        target: root.materials
        function onToastRequested(text) {
            InventoryControls.toast(text)
        }
    }

    Component.onCompleted: materials.start()

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "materialsAppBar"
        visible: !materials.isDialog
        height: visible ? implicitHeight : 0
        title: Lang.get("materials_title", Lang.language)
        actions: [
            MyIconButton {
                objectName: "materialsRefresh"
                visible: materials.isManagement
                icon.source: Icons.refresh
                onTapped: materials.refresh()
            },
            MyIconButton {
                objectName: "materialsMenu"
                visible: materials.isManagement
                icon.source: Icons.filter
                onTapped: drawer.open()
            }
        ]
    }

    BuildDrawerGroup {
        id: drawer
        objectName: "materialsDrawer"
        model: materials
        height: root.height + (root.header ? root.header.height : 0)
        y: 0
        onClosed: materials.drawerClosed()
    }

    Spinner {
        objectName: "materialsLoading"
        anchors.centerIn: parent
        width: 40
        height: 40
        visible: materials.busy
    }

    MyText {
        objectName: "materialsError"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: !materials.busy && materials.error !== ""
        text: materials.error
        color: Qt.rgba(0xD1 / 255, 0x06 / 255, 0x06 / 255, 0xDD / 255)
    }

    // The materials under a header of the group chips, the category strip and the search field
    // with its suggestions; the rows come from a list model changed row by row.
    HeaderListView {
        id: scroller
        objectName: "materialsList"
        anchors.fill: parent
        anchors.bottomMargin: materials.isDialog ? 88 : 0
        visible: !materials.busy && materials.error === ""
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        spacing: 12
        bottomMargin: 24
        model: materials.rowModel
        // The header grows and shrinks with the choices (the categories, the search field, its
        // suggestions); a list left at its top stays there, so the group chips stay in reach.

        header: Component {
            Column {
                id: column
                width: scroller.width
                topPadding: 16
                bottomPadding: 12
                spacing: 12

                // Group chips.
                Flow {
                    objectName: "groupChips"
                    x: 16
                    width: parent.width - 32
                    spacing: 8
                    visible: materials.showChips
                    Repeater {
                        model: materials.chips
                        delegate: Rectangle {
                            required property var modelData
                            required property int index
                            objectName: "groupChip_" + index
                            height: 36
                            width: chipText.implicitWidth + 32
                            radius: 18
                            color: modelData.selected ? root.accent : Theme.lightGrey
                            MyText {
                                id: chipText
                                anchors.centerIn: parent
                                text: parent.modelData.name
                                color: parent.modelData.selected ? "white" : "#00394D"
                                fontWeight: parent.modelData.selected ? 700 : 500
                            }
                            TapHandler { onTapped: materials.selectGroup(parent.index) }
                        }
                    }
                }

                MyText {
                    objectName: "materialsEmpty"
                    x: 16
                    width: parent.width - 32
                    visible: materials.chips.length === 0
                    text: Lang.get("materials_choose_group", Lang.language)
                    color: Theme.grey
                }

                // The selected group's categories.
                ListView {
                    objectName: "categoryStrip"
                    x: 16
                    width: parent.width - 32
                    height: 50
                    visible: materials.showCategories
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    model: materials.categories
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "categoryTile_" + index
                        height: 50
                        width: categoryText.implicitWidth + 32
                        radius: 8
                        color: modelData.selected ? root.accent : Theme.onBackground
                        border.color: Qt.rgba(0, 0.2235, 0.302, 0.16)
                        MyText {
                            id: categoryText
                            anchors.centerIn: parent
                            text: parent.modelData.name
                            color: parent.modelData.selected ? "white" : Theme.outline
                        }
                        TapHandler { onTapped: materials.selectCategory(parent.index) }
                    }
                }

                // The search field and its suggestions.
                Item {
                    objectName: "searchHeader"
                    width: parent.width
                    height: visible ? searchField.height + (suggestionBox.visible ? suggestionBox.height + 8 : 0) : 0
                    visible: materials.showSearchField

                    MyTextField {
                        id: searchField
                        objectName: "materialSearch"
                        x: 16
                        width: parent.width - 32
                        labelText: Lang.get("materials_search", Lang.language)
                        fillColor: Theme.onBackground
                        action: Qt.EnterKeySearch
                        onTextChanged: materials.setSearchText(text)
                        onActiveFocusChanged: materials.setSearchFocused(activeFocus)
                        suffixIcon: materials.searchButton === "" ? null : searchButton
                    }

                    Component {
                        id: searchButton
                        MyIconButton {
                            objectName: materials.searchButton === "plus" ? "materialPlus" : "materialSearchIcon"
                            iconPadding: 8
                            icon.source: materials.searchButton === "plus" ? Icons.add : Icons.search
                            onTapped: if (materials.searchButton === "plus") materials.pressPlus()
                        }
                    }

                    Rectangle {
                        id: suggestionBox
                        objectName: "suggestionBox"
                        x: 16
                        y: searchField.height + 8
                        width: parent.width - 32
                        height: Math.min(360, suggestionColumn.height)
                        visible: materials.showSearch
                        color: "white"
                        radius: 4
                        border.color: "#00394D"
                        clip: true
                        Column {
                            id: suggestionColumn
                            width: parent.width
                            Repeater {
                                model: materials.suggestions
                                delegate: Item {
                                    required property var modelData
                                    required property int index
                                    objectName: "suggestion_" + index
                                    width: suggestionColumn.width
                                    height: 74
                                    // The box is white in both themes.
                                    readonly property color tone: modelData.used ? "#00394D" : Theme.orange
                                    MyText {
                                        anchors.left: parent.left
                                        anchors.leftMargin: 16
                                        anchors.right: box.left
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: parent.modelData.name
                                        color: parent.tone
                                        elide: Text.ElideRight
                                    }
                                    SvgIcon {
                                        id: box
                                        anchors.right: parent.right
                                        anchors.rightMargin: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        source: parent.modelData.used ? Icons.checkboxOn : Icons.checkboxOff
                                        color: parent.tone
                                    }
                                    Rectangle {
                                        anchors.bottom: parent.bottom
                                        width: parent.width
                                        height: 1
                                        color: parent.tone
                                        opacity: 0.4
                                    }
                                    TapHandler { onTapped: materials.tapSuggestion(parent.index) }
                                }
                            }
                        }
                    }
                }

                MyText {
                    objectName: "categoryEmpty"
                    x: 16
                    width: parent.width - 32
                    visible: materials.showSearchField && materials.rowModel.count === 0 && !materials.showSearch
                    text: Lang.get("materials_empty_list", Lang.language)
                    color: Theme.grey
                }

                Connections {
                    target: root.materials
                    function onSearchFocusCleared() {
                        searchField.text = ""
                        searchField.focus = false
                    }
                }
            }
        }

        delegate: DefaultTile {
            required property var modelData
            required property int index
            objectName: "materialRow_" + index
            x: 16
            width: Math.min(350, ListView.view.width - 32)
            title: modelData.title
            subTitle: modelData.subtitle
            showTrailingIcon: true
            trailingIcon: modelData.trailing === "edit" ? Icons.edit
                          : modelData.trailing === "tick" ? Icons.checkboxOn
                          : modelData.trailing === "box" ? Icons.checkboxOff
                          : Icons.chevronRight
            onTapped: materials.tapRow(index)
            // The tick box (or edit icon) is part of the row's tap.
            onTrailingTapped: materials.tapRow(index)
        }
    }

    // Pickers: the chosen lines, each with its variant, quantity and remove actions.
    Rectangle {
        objectName: "pickerLines"
        anchors.fill: parent
        visible: materials.isDialog && materials.showLines
        color: Theme.screenBackground

        Item {
            id: linesBar
            width: parent.width
            height: 56
            MyIconButton {
                objectName: "linesBack"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: Icons.arrowLeft
                onTapped: materials.backToList()
            }
            MyText {
                anchors.centerIn: parent
                text: Lang.get("materials_technology_card", Lang.language)
                fontWeight: 700
            }
        }

        ListView {
            anchors.top: linesBar.bottom
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 88
            width: parent.width
            clip: true
            model: materials.lines
            delegate: Item {
                id: lineRow
                required property var modelData
                required property int index
                objectName: "pickerLine_" + index
                width: ListView.view.width
                height: editorCard.height + 8
                // The line editor: no price, quantity only while the line has a size; a tap
                // chooses the variant, the bin removes the line, leaving the quantity saves it.
                ParentItemWidget {
                    id: editorCard
                    x: 16
                    width: parent.width - 32
                    line: lineRow.modelData.line
                    readOnly: false
                    showPrice: false
                    isCount: false
                    showQuantity: lineRow.modelData.showQty
                    hasRemove: true
                    onTapped: materials.chooseLineVariant(lineRow.index)
                    onRemoveTapped: materials.removeLine(lineRow.index)
                    onEdited: (qty, price) => materials.setLineQty(lineRow.index, qty === undefined || qty === null ? "" : String(qty))
                    onQuantityFocus: (focused, start) => {
                        if (!focused)
                            materials.lineQtyFocusLost(lineRow.index)
                    }
                }
            }
        }
    }

    NextButton {
        objectName: "pickerButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        visible: materials.isDialog
        title: materials.buttonLabel
        onTapped: materials.pressButton()
    }

    InventoryToast {}
}
