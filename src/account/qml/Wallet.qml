import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The wallet page: the chosen restaurant (the chooser) and its balance in a header pinned at
// the top, and its movements under it. Without movements the page shows the empty picture and
// can still be pulled to load again. WalletHistoryModel decides; this page lays it out.
Page {
    id: root
    objectName: "wallet"

    readonly property alias model: wallet

    WalletHistoryModel { id: wallet }

    // The first load runs as a pull does, once the page is drawn.
    Component.onCompleted: Qt.callLater(wallet.refresh)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "walletAppBar"
        title: Lang.get("wallet", Lang.language).toUpperCase()
    }

    // The pull's spinner.
    Spinner {
        objectName: "walletSpinner"
        z: 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: 24
        height: 24
        visible: wallet.busy
    }

    // No movements: the empty picture, pulled to load again.
    Flickable {
        id: empty
        objectName: "walletEmpty"
        anchors.fill: parent
        visible: !wallet.hasMovements
        contentHeight: height + 1
        boundsBehavior: Flickable.DragAndOvershootBounds
        onDragEnded: if (verticalOvershoot < -80) wallet.refresh()
        EmptyWidget {
            visible: !wallet.busy
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (empty.height * 0.8 - height) / 2)
        }
    }

    ListView {
        id: list
        objectName: "walletList"
        anchors.fill: parent
        visible: wallet.hasMovements
        clip: true
        bottomMargin: 24
        boundsBehavior: Flickable.DragAndOvershootBounds
        onDragEnded: if (verticalOvershoot < -80) wallet.refresh()
        headerPositioning: ListView.OverlayHeader
        model: wallet.rows

        header: Rectangle {
            objectName: "walletHeader"
            z: 3
            width: list.width
            height: 100
            color: Theme.background

            ChooseButton {
                objectName: "walletChooser"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(270, parent.width / 2 - 24)
                title: wallet.chosenName
                onTapped: wallet.choose()
            }
            Column {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width / 2 - 24
                MyText {
                    objectName: "walletBalance"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: wallet.balanceText
                    fontSize: 28
                    fontWeight: 800
                    lineHeightPx: 36
                    maxLines: 1
                    elide: Text.ElideLeft
                }
                MyText {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: Lang.get("balance", Lang.language)
                    fontSize: 14
                    lineHeightPx: 20
                    color: Theme.grey
                }
            }
        }

        delegate: DefaultTile {
            id: row
            required title
            required property string dateText
            required property string amountText
            required property bool incoming
            required property int index
            objectName: "walletRow_" + index
            x: 16
            width: list.width - 32
            subTitle: dateText
            // The direction on a light grey square.
            leadingType: "icon"
            leadingIcon: Icons.asset(incoming ? "arrow-down" : "arrow-up")
            leadingIconColor: incoming ? "#1E9E4A" : Theme.errorRed
            leadingBackgroundColor: Theme.lightGrey
            leadingRadius: 8
            trailingWidth: 150
            trailing: Component {
                MyText {
                    objectName: "walletAmount"
                    horizontalAlignment: Text.AlignRight
                    text: row.amountText
                    color: row.incoming ? "#1E9E4A" : Theme.errorRed
                    fontSize: 16
                    fontWeight: 700
                    maxLines: 1
                }
            }
        }
    }
}
