import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// The gift-card batches of a restaurant: each batch's amount, number of cards, validity and
// branches. The plus opens the creation page, a row the batch's cards; a row swiped from its end
// deletes the batch. Every load runs through the pull, an empty list included.
Page {
    id: root
    objectName: "coupon"

    property string masterId: ""
    readonly property alias model: coupons

    CouponListModel {
        id: coupons
        masterId: root.masterId
    }

    // Pushes a page whose closing may reload the list.
    function push(route, properties) {
        if (!root.StackView.view)
            return
        const page = root.StackView.view.push(LoyaltyScreens.page(route), properties)
        if (page && page.closed)
            page.closed.connect(result => coupons.pageClosed(result))
    }

    Component.onCompleted: Qt.callLater(coupons.refresh)

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "couponAppBar"
        title: Lang.get("coupon", Lang.language).toUpperCase()
        actions: [
            MyIconButton {
                objectName: "couponAdd"
                icon.source: Icons.add
                onTapped: root.push(LoyaltyScreens.couponCreate, {masterId: root.masterId})
            }
        ]
    }

    ListView {
        id: list
        objectName: "couponList"
        property var openRow: null
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: coupons.loading ? null : coupons.rows
        delegate: LoyaltyRow {
            required title
            required subTitle
            required property string value
            required property int index
            objectName: "couponRow_" + index
            x: 16
            width: list.width - 32
            group: list
            leadingIcon: Icons.card
            valueText: value
            valueWidth: Math.min(180, width * 0.35)
            onRowTapped: root.push(LoyaltyScreens.couponDetail, {group: coupons.groupAt(index)})
            onDeleteTapped: coupons.remove(index)
        }
    }

    MyText {
        objectName: "couponEmpty"
        anchors.centerIn: parent
        visible: !coupons.loading && coupons.rows.count === 0
        text: Lang.get("no_information_entered", Lang.language)
        color: Theme.grey
    }

    PullToRefresh {
        objectName: "couponPull"
        flickable: list
        refreshing: coupons.busy
        onRefresh: coupons.refresh()
    }
}
