import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering
import Vurn.Devices

// Which products of the branch the kitchen role's section prepares: group and category chips
// and a search narrow the list; a row's tap assigns or unassigns one product, the two buttons
// every product of the list. Answers nothing.
Page {
    id: root
    objectName: "sectionProducts"

    required property DeviceDetailModel detail
    readonly property alias model: products

    SectionProductsModel {
        id: products
        detail: root.detail
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "sectionProductsAppBar"
        title: products.title
        subTitle: Lang.get("match_employee_products", Lang.language)
    }

    component ChipRow: ListView {
        id: chips
        property string chosen
        signal picked(string name)
        width: parent.width
        height: 56
        orientation: ListView.Horizontal
        clip: true
        spacing: 0
        delegate: Component {
            Item {
                id: chipItem
                required property string modelData
                required property int index
                width: chip.implicitWidth
                height: 56
                MenuCategory {
                    id: chip
                    objectName: "chip_" + chipItem.modelData
                    anchors.verticalCenter: parent.verticalCenter
                    name: chipItem.modelData
                    color: "#F4841A"
                    showBorder: true
                    outerMargin: 8
                    rightMargin: chipItem.index === chips.count - 1 ? 8 : 0
                    selected: chipItem.modelData === chips.chosen
                    onTapped: chips.picked(chipItem.modelData)
                }
            }
        }
    }

    Column {
        id: top
        width: parent.width
        spacing: 0

        Row {
            x: 16
            width: parent.width - 32
            spacing: 16
            topPadding: 8
            bottomPadding: 8
            Button {
                objectName: "addAllButton"
                width: (parent.width - 16) / 2
                backgroundColor: Theme.onSecondary
                fontColor: "white"
                mainAxisSize: "max"
                titleAlignment: Text.AlignHCenter
                title: Lang.get("add_all", Lang.language)
                onTapped: products.setAll(true)
            }
            Button {
                objectName: "removeAllButton"
                width: (parent.width - 16) / 2
                backgroundColor: Theme.onBackground
                mainAxisSize: "max"
                titleAlignment: Text.AlignHCenter
                title: Lang.get("remove_all", Lang.language)
                onTapped: products.setAll(false)
            }
        }
        ChipRow {
            objectName: "groupChips"
            model: products.groups
            chosen: products.group
            onPicked: name => products.group = name
        }
        ChipRow {
            objectName: "categoryChips"
            model: products.categories
            chosen: products.category
            onPicked: name => products.category = name
        }
        SearchAppBar {
            id: search
            objectName: "productSearch"
            width: parent.width
            backButton: null
            elevation: 0
            onChanged: text => products.search = text
            onCleared: {
                search.text = ""
                products.search = ""
                search.field.forceActiveFocus()
            }
        }
    }

    ListView {
        id: list
        objectName: "sectionProductsList"
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: products.rows
        delegate: DefaultTile {
            id: row
            required property int index
            required property string productName
            required property string priceText
            required property bool isMatched
            required property bool isLoading
            objectName: "productRow_" + index
            width: ListView.view.width
            title: productName
            leadingType: isLoading ? "loading" : "checkBox"
            isChecked: isMatched
            leadingSize: 48
            trailingWidth: 120
            trailing: Component { TileTrailingText { text: row.priceText } }
            onTapped: products.toggle(index)
        }
    }
}
