import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering
import Vurn.Menulook

// The product order of a branch's menu: the menu's group tiles and the selected group's
// category chips in the menu's style, pinned at the top, and the products of the selected
// category as a numbered list; a row held and dragged to another place moves there and the new
// places are saved. ProductOrderModel decides; this page lays it out.
Page {
    id: root
    objectName: "menuSortSettings"

    property string branchId: ""
    property string result: ""
    readonly property alias model: order

    signal closed(string result)
    StackView.onRemoved: root.closed(root.result)

    ProductOrderModel {
        id: order
        branchId: root.branchId
        onCloseRequested: answer => {
            root.result = answer
            if (root.StackView.view)
                root.StackView.view.pop()
        }
    }

    Component.onCompleted: Qt.callLater(order.start)

    readonly property color backColour: order.backgroundColor !== "" ? order.backgroundColor : Theme.background
    readonly property real categoryHeight: order.categories.length > 0 ? 48 : 0
    // Read again whenever the model changes (the dependency on order.groups) or the page resizes.
    readonly property real groupAreaHeight: order.groups.length >= 0 ? order.groupAreaHeightFor(width) : 0
    readonly property int groupColumns: order.groups.length >= 0 ? order.groupColumns(width) : 1

    // The back arrow and Escape: the page closes with "refresh".
    function goBack() {
        root.result = "refresh"
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    background: Rectangle { color: root.backColour }

    BackOnEscape {
        page: root
        action: root.goBack
    }

    header: PageAppBar {
        objectName: "menuSortSettingsAppBar"
        title: "Эрэмбэ".toUpperCase()
        backButton: Component {
            MyBackButton {
                objectName: "menuSortBackButton"
                tapAction: root.goBack
            }
        }
    }

    // The pinned header: the group area and the category strip.
    Rectangle {
        id: pinned
        objectName: "sortHeader"
        z: 2
        width: parent.width
        height: root.groupAreaHeight + root.categoryHeight
        color: root.backColour

        Rectangle {
            objectName: "sortGroupArea"
            visible: order.showsGroupGrid && order.groups.length > 0
            width: parent.width
            height: root.groupAreaHeight
            color: "white"

            Grid {
                id: groupGrid
                x: order.groupPadding
                y: order.groupPadding
                columns: Math.max(1, root.groupColumns)
                spacing: order.groupPadding
                readonly property real tileWidth: (parent.width - 2 * order.groupPadding - (columns - 1) * order.groupPadding) / columns
                Repeater {
                    model: order.groups
                    delegate: Loader {
                        id: tile
                        required property var modelData
                        required property int index
                        objectName: "sortGroup_" + index
                        width: groupGrid.tileWidth
                        height: order.gridText ? (groupGrid.tileWidth + order.groupPadding) * 0.3 - order.groupPadding : groupGrid.tileWidth
                        readonly property color accent: modelData.selected ? Theme.primary
                                                        : (order.groupIconColor !== "" ? order.groupIconColor : "#F4841A")
                        sourceComponent: order.gridText ? textTile : iconTile
                        Component {
                            id: textTile
                            MenuGroupGridText {
                                name: tile.modelData.name
                                selected: tile.modelData.selected
                                accent: tile.accent
                                cornerRadius: order.groupRadius
                                onTapped: order.tapGroup(tile.modelData.id)
                            }
                        }
                        Component {
                            id: iconTile
                            MenuGroupGrid {
                                name: tile.modelData.name
                                svgUrl: tile.modelData.svgUrl
                                selected: tile.modelData.selected
                                accent: tile.accent
                                cornerRadius: order.groupRadius
                                onTapped: order.tapGroup(tile.modelData.id)
                            }
                        }
                    }
                }
            }
        }

        ListView {
            objectName: "sortCategories"
            visible: order.categories.length > 0
            y: root.groupAreaHeight
            width: parent.width
            height: root.categoryHeight
            orientation: ListView.Horizontal
            clip: true
            model: order.categories
            delegate: MenuCategory {
                required property var modelData
                required property int index
                objectName: "sortCategory_" + index
                name: modelData.name
                selected: modelData.selected
                color: order.groupIconColor !== "" ? order.groupIconColor : "#F4841A"
                cornerRadius: 50
                outerMargin: order.groupPadding
                rightMargin: index === order.categories.length - 1 ? order.groupPadding : 0
                showBorder: true
                onTapped: order.tapCategory(modelData.id)
            }
        }
    }

    // The products, made as they scroll into view (a group can hold hundreds).
    ListView {
        id: body
        objectName: "sortBody"
        anchors.fill: parent
        anchors.topMargin: pinned.height
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        interactive: !dragging
        clip: true
        model: order.products

        property bool dragging: false

        // Where a row whose centre stands at y (in the list's content) would go, counted before
        // it is taken out: the row under the centre, or the one after it when the centre is past
        // that row's middle. The row under a finger is always made; a centre beyond the shown
        // part is taken at the nearest shown row.
        function dropIndex(from, centre) {
            if (centre < 0)
                return 0
            const x = width / 2
            let at = indexAt(x, centre)
            if (at < 0) {
                at = indexAt(x, Math.max(contentY, Math.min(centre, contentY + height - 1)))
                if (at < 0)
                    return count
            }
            if (at === from)
                return from
            const under = itemAtIndex(at)
            return under && centre > under.y + under.height / 2 ? at + 1 : at
        }

        delegate: Item {
            id: row
            required property string name
            required property double price
            required property double discountedPrice
            required property int index
            objectName: "sortRow_" + index
            x: 16
            width: body.width - 32
            height: card.implicitHeight
            // The dragged row is drawn over the rows after it.
            z: grab.moved ? 2 : 0

            ProductListOrder {
                id: card
                width: parent.width
                y: grab.offset
                product: row
                position: row.index + 1
                cardRadius: order.productRadius
                bottomMargin: order.productPadding
                opacity: grab.pressed && grab.moved ? 0.85 : 1
            }

            MouseArea {
                id: grab
                objectName: "sortRowHandle"
                anchors.fill: parent
                property real startY: 0
                property real offset: 0
                property bool moved: false
                preventStealing: true
                onPressed: mouse => { startY = mapToItem(body.contentItem, mouse.x, mouse.y).y; moved = false; offset = 0 }
                onPositionChanged: mouse => {
                    const now = mapToItem(body.contentItem, mouse.x, mouse.y).y
                    if (!moved && Math.abs(now - startY) < 8)
                        return
                    moved = true
                    body.dragging = true
                    offset = now - startY
                }
                onReleased: {
                    body.dragging = false
                    if (moved) {
                        const to = body.dropIndex(row.index, row.y + offset + row.height / 2)
                        offset = 0
                        moved = false
                        order.move(row.index, to)
                    }
                }
                onCanceled: { body.dragging = false; offset = 0; moved = false }
                onClicked: order.tapProduct(row.index)
            }
        }
    }

    PullToRefresh {
        y: pinned.height
        flickable: body
        refreshing: order.busy
        onRefresh: order.refresh()
    }
}
