import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account
import Vurn.Restaurants

// The member's restaurants: one row per restaurant with its logo, name and the radio mark of
// the default one. A tap closes the sheet with the restaurant's id; a long press duplicates it;
// the button at the foot opens restaurant creation above the sheet, which stays open.
BottomSheet {
    id: root
    objectName: "restaurantsSheet"

    // The sheet's list (RestaurantsSheetModel), handed in by restaurantsModal.
    property RestaurantsSheetModel model: null
    readonly property real rowHeight: 64
    readonly property real top: 76
    readonly property real bottom: 88

    // What the sheet shows of its list; kept when the list goes with the closed sheet.
    property var rows: []
    property real listShare: 0.5

    // The list-sheet rule, computed again whenever the list changes.
    function refresh() {
        if (!root.model)
            return
        root.rows = root.model.rows
        root.listShare = root.model.sizeFor(root.windowHeight)
    }
    onModelChanged: refresh()
    onWindowHeightChanged: refresh()
    Connections {
        target: root.model
        function onRowsChanged() { root.refresh() }
    }

    draggable: true
    share: listShare

    contentItem: Item {
        ModalAppBar {
            id: appBar
            objectName: "restaurantsAppBar"
            width: parent.width
            title: Lang.get("your_restaurants", Lang.language).toUpperCase()

            SheetDragHandler { sheet: root }
        }
        ListView {
            id: list
            objectName: "restaurantsList"
            x: 16
            y: root.top
            width: parent.width - 32
            height: Math.max(0, parent.height - root.top - root.bottom)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.rows
            delegate: DefaultTile {
                id: row
                required property var modelData
                required property int index
                objectName: "restaurantRow_" + index
                width: ListView.view.width
                height: root.rowHeight
                tileWidth: ListView.view.width
                horizontalInset: 0
                marginBottom: 0
                titlePaddingTop: 8
                titlePaddingBottom: 8
                leadingType: "networkImageFilled"
                leadingSize: 56
                image: modelData.logoUrl
                title: modelData.name
                trailingWidth: 40
                trailing: Component {
                    RadioIcon { isSelected: row.modelData.isDefault }
                }
                onTapped: root.finish(modelData.id)
                // The question opens once the press has been handled.
                onLongPressed: {
                    const at = index
                    Qt.callLater(() => { if (root.model) root.model.duplicate(at) })
                }
            }
        }
        NextButton {
            objectName: "createRestaurantButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            width: undefined
            title: Lang.get("create_restaurant", Lang.language)
            onTapped: AccountScreens.openRestaurantCreate()
        }
    }
}
