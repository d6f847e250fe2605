import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The owner's products of a restaurant, or of one of its branches: a name search with the sort
// button, a row per product (picture, name, group | category, price in thousands) opening the
// product editor, and "product_add" opening it on a new product. ProductsModel holds the rules;
// the list reloads after its first frame, by a pull, after a sort and after the editor answers
// "refresh".
Page {
    id: root
    objectName: "products"

    property string masterId: ""
    // "" for the whole restaurant.
    property string branchId: ""
    property string result: ""
    readonly property alias model: productsModel

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    ProductsModel {
        id: productsModel
        masterId: root.masterId
        branchId: root.branchId
        onReloadRequested: Qt.callLater(root.reload)
    }

    Component.onCompleted: Qt.callLater(root.reload)

    // The pull indicator turns while the reload runs; the rows follow the new list.
    function reload() {
        productsModel.refresh()
    }

    function openEditor(product, fromRow) {
        const stack = root.StackView.view
        if (!stack)
            return
        const page = stack.push(editorPage, {masterId: root.masterId, product: product})
        if (page)
            page.closed.connect(answer => productsModel.editorClosed(fromRow, answer))
    }

    Component {
        id: editorPage
        ProductDetail {}
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "productsAppBar"
        title: Lang.get("products", Lang.language).toUpperCase()
        backButton: Component {
            MyBackButton {
                objectName: "productsBack"
                tapAction: () => { if (root.StackView.view) root.StackView.view.pop() }
            }
        }
    }

    // A tap beside the search field takes the focus away from it.
    TapHandler {
        onTapped: root.forceActiveFocus()
    }

    SearchAppBar {
        id: search
        objectName: "productsSearch"
        x: 0
        y: 0
        width: parent.width
        backButton: null
        elevation: 0
        color: Theme.background
        onChanged: text => productsModel.searchText = text
        onCleared: {
            search.text = ""
            productsModel.searchText = ""
            search.field.forceActiveFocus()
        }
        actions: [
            MyIconButton {
                objectName: "productsSort"
                icon.source: Icons.filter
                onTapped: productsModel.chooseSort()
            }
        ]
    }

    ListView {
        id: list
        objectName: "productsList"
        anchors.fill: parent
        anchors.topMargin: search.height + 8
        anchors.bottomMargin: 108
        bottomMargin: 16
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: productsModel.rows

        delegate: DefaultTile {
            id: row
            required property string name
            required subTitle
            required property string imageUrl
            required property string price
            required property int index
            objectName: "productRow_" + index
            width: ListView.view.width
            title: name
            leadingType: "networkImageFilled"
            image: imageUrl
            trailingWidth: 72
            trailing: Component { TileTrailingText { text: row.price } }
            onTapped: root.openEditor(productsModel.productAt(index), true)
        }
    }

    PullToRefresh {
        id: pull
        flickable: list
        refreshing: productsModel.busy
        onRefresh: root.reload()
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 108
        color: Theme.background
        NextButton {
            objectName: "productAdd"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("product_add", Lang.language).toUpperCase()
            onTapped: root.openEditor(productsModel.newProduct(), false)
        }
    }
}
