import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// The cards of one batch: the search by promotion code, the count, and one row per card with its
// state, amount and the batch's validity. A long press marks a card (an expired one is refused
// with a notice); while cards are marked, taps switch marks, the select-all row shows and the
// bottom button moves the marked cards to one state. The filter button shows one state's cards.
Page {
    id: root
    objectName: "couponDetail"

    // The batch (GiftCardGroup).
    property var group
    property string result: ""
    readonly property alias model: cards

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    CouponCardsModel {
        id: cards
        group: root.group
        outline: Theme.outline
        onNotice: text => snack.show(text, 4000)
    }

    Component.onCompleted: Qt.callLater(cards.refresh)

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "couponDetailAppBar"
        title: Lang.get("coupon", Lang.language).toUpperCase()
        actions: [
            MyIconButton {
                objectName: "couponFilter"
                icon.source: Icons.filter
                onTapped: cards.chooseFilter()
            }
        ]
    }

    ListView {
        id: list
        objectName: "cardList"
        anchors.fill: parent
        anchors.bottomMargin: changeBar.visible ? changeBar.height : 0
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: cards.rows

        header: Column {
            width: list.width
            spacing: 4
            Item { width: 1; height: 8 }
            SearchAppBar {
                objectName: "cardSearch"
                x: 16
                width: parent.width - 32
                backButton: null
                borderRadius: 20
                elevation: 0
                radius: 20
                onChanged: text => cards.searchText = text
                onCleared: {
                    field.text = ""
                    cards.searchText = ""
                    field.forceActiveFocus()
                }
            }
            MyText {
                objectName: "cardCount"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: cards.countText
                fontWeight: 500
                color: Theme.outlineVariant
            }
            Row {
                objectName: "cardSelectAll"
                visible: cards.selecting
                height: visible ? 48 : 0
                x: 8
                spacing: 4
                MyIconButton {
                    objectName: "cardSelectAllButton"
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: cards.canSelectAll ? Icons.asset("checkbox-off") : Icons.asset("checkbox-on")
                    icon.color: Theme.orange
                    iconPadding: 8
                    onTapped: cards.toggleAll()
                }
                MyText {
                    objectName: "cardSelectAllText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: cards.canSelectAll ? "Бүгдийг сонгох" : "Бүгдийг цуцлах"
                }
            }
            Item { width: 1; height: 4 }
        }

        delegate: DefaultTile {
            id: row
            required title
            required property string stateText
            required property color stateColor
            required property string amount
            required property bool marked
            required property int index
            objectName: "cardRow_" + index
            x: 16
            width: list.width - 32
            leadingType: cards.selecting ? "checkBox" : "none"
            isChecked: row.marked
            subTitle: row.stateText
            subTitleColor: row.stateColor
            backgroundColor: row.marked ? Qt.rgba(0.62, 0.62, 0.62, 0.3) : Theme.onBackground
            trailingWidth: 170
            trailing: Component {
                Column {
                    MyText {
                        objectName: "cardAmount"
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: row.amount
                        fontSize: 16
                        fontWeight: 500
                        maxLines: 1
                    }
                    MyText {
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: cards.validity
                        fontSize: 10
                        fontWeight: 300
                        lineHeightPx: 14
                        color: Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.8)
                        maxLines: 1
                    }
                }
            }
            onTapped: cards.tap(index)
            onLongPressed: cards.longPress(index)
        }
    }

    PullToRefresh {
        objectName: "cardPull"
        flickable: list
        refreshing: cards.busy
        onRefresh: cards.refresh()
    }

    Item {
        id: changeBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 88
        visible: cards.selecting
        NextButton {
            objectName: "cardChangeState"
            anchors.centerIn: parent
            width: parent.width - 32
            title: "Төлөв солих"
            onTapped: cards.changeState()
        }
    }

    SnackBar {
        id: snack
        objectName: "cardSnack"
    }
}
