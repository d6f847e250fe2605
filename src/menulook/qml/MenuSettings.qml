import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// The owner's entry to the menu's appearance: the product and group layouts, the colours, the
// paddings, the corner radii and the product order of a branch. Each row opens its page with
// the one shared record; the eye button previews the menu of a branch.
Page {
    id: root
    objectName: "menuSettings"

    // The restaurant (a Master) whose menu appearance is set.
    property var master: null
    readonly property alias record: record

    MenuLookRecord { id: record }
    Component.onCompleted: record.load(root.master)

    function openPage(route, properties) {
        if (root.StackView.view)
            root.StackView.view.push(MenulookScreens.page(route), properties)
    }

    background: Rectangle { color: Theme.background }

    BackOnEscape { page: root }

    header: PageAppBar {
        objectName: "menuSettingsAppBar"
        title: Lang.get("menu_settings", Lang.language).toUpperCase()
        actions: [
            MyIconButton {
                objectName: "menuPreviewButton"
                icon.source: Icons.eye
                onTapped: MenuLookRoads.openMenuPreviewBranches(record.masterId)
            }
        ]
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        clip: true

        Column {
            id: column
            x: 16
            y: 16
            width: Math.min(parent.width - 32, 600)
            spacing: 0

            Repeater {
                model: [
                    { "header": "product_and_group_choose_sketches", "key": "product_sketches", "route": MenulookScreens.productSketches },
                    { "header": "", "key": "category_sketches", "route": MenulookScreens.categorySketches },
                    { "header": "-", "key": "color", "route": MenulookScreens.colours },
                    { "header": "", "key": "padding", "route": MenulookScreens.paddings },
                    { "header": "", "key": "border_radius", "route": MenulookScreens.radii },
                    { "header": "menu_products_view_sort", "key": "sort", "route": "" }
                ]
                delegate: Column {
                    required property var modelData
                    width: column.width
                    MyText {
                        visible: modelData.header !== "" && modelData.header !== "-"
                        width: parent.width
                        topPadding: 8
                        bottomPadding: 8
                        text: visible ? Lang.get(modelData.header, Lang.language).toUpperCase() : ""
                        fontSize: 12
                        fontWeight: Font.Medium
                        color: Theme.grey
                    }
                    Item { visible: modelData.header === "-"; width: 1; height: 16 }
                    DefaultTile {
                        objectName: "menuSettingsRow_" + modelData.key
                        width: parent.width
                        title: Lang.get(modelData.key, Lang.language)
                        showTrailingIcon: true
                        onTapped: {
                            if (modelData.route === "")
                                MenuLookRoads.openProductOrderBranches(record.masterId)
                            else
                                root.openPage(modelData.route, modelData.route === MenulookScreens.productSketches
                                              ? { "record": record, "groupId": "", "groupName": "" }
                                              : { "record": record })
                        }
                        onTrailingTapped: tapped()
                    }
                }
            }
        }
    }
}
