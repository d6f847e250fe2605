import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// A restaurant's loyalty menu: its product discounts and its gift cards.
Page {
    id: root
    objectName: "loyaltyWidget"

    // The restaurant whose loyalty tools open.
    property string masterId: ""

    function open(route) {
        if (root.StackView.view)
            root.StackView.view.push(LoyaltyScreens.page(route), {masterId: root.masterId})
    }

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "loyaltyAppBar"
        title: Lang.get("loyalty", Lang.language).toUpperCase()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32

            DefaultTile {
                objectName: "loyaltyDiscounts"
                width: parent.width
                leadingType: "icon"
                leadingIcon: Icons.asset("receipt")
                leadingSize: 44
                title: Lang.get("product_discount", Lang.language)
                showTrailingIcon: true
                onTapped: root.open(LoyaltyScreens.discounts)
            }
            DefaultTile {
                objectName: "loyaltyCoupons"
                width: parent.width
                leadingType: "icon"
                leadingIcon: Icons.card
                leadingSize: 44
                title: Lang.get("coupon", Lang.language)
                showTrailingIcon: true
                onTapped: root.open(LoyaltyScreens.coupons)
            }
        }
    }
}
