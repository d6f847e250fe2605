import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// The timed percentage discounts of a restaurant: each one's name and whether it is active. The
// plus opens a new discount, a row its edit page; a row swiped from its end deletes it. Opening
// the page loads the restaurant's products for the editor. Every load runs through the pull, an
// empty list included.
Page {
    id: root
    objectName: "discounts"

    property string masterId: ""
    readonly property alias model: discounts

    DiscountListModel {
        id: discounts
        masterId: root.masterId
    }

    function push(route, properties) {
        if (!root.StackView.view)
            return
        const page = root.StackView.view.push(LoyaltyScreens.page(route), properties)
        if (page && page.closed)
            page.closed.connect(result => discounts.pageClosed(result))
    }

    Component.onCompleted: {
        discounts.start()
        Qt.callLater(discounts.refresh)
    }

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "discountsAppBar"
        title: Lang.get("product_discount", Lang.language).toUpperCase()
        actions: [
            MyIconButton {
                objectName: "discountAdd"
                icon.source: Icons.add
                onTapped: root.push(LoyaltyScreens.discountCreate, {masterId: root.masterId})
            }
        ]
    }

    ListView {
        id: list
        objectName: "discountList"
        property var openRow: null
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: discounts.loading ? null : discounts.rows
        delegate: LoyaltyRow {
            required title
            required property string value
            required property int index
            objectName: "discountRow_" + index
            x: 16
            width: list.width - 32
            group: list
            leadingIcon: Icons.asset("receipt")
            valueText: value
            valueColor: Theme.grey
            onRowTapped: root.push(LoyaltyScreens.discountDetail, {record: discounts.recordAt(index)})
            onDeleteTapped: discounts.remove(index)
        }
    }

    MyText {
        objectName: "discountsEmpty"
        anchors.centerIn: parent
        visible: !discounts.loading && discounts.rows.count === 0
        text: Lang.get("no_information_entered", Lang.language)
        color: Theme.grey
    }

    PullToRefresh {
        objectName: "discountsPull"
        flickable: list
        refreshing: discounts.busy
        onRefresh: discounts.refresh()
    }
}
