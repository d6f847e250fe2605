import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// The menu's footer while the cart holds a product: the strip of cart products, the order's
// total, the cancel button of a kiosk role and the pay button; a guest sees the sign-in button
// instead. Wide windows put the strip beside the payment row.
Rectangle {
    id: root

    required property MenuWidgetModel model
    readonly property real s: model.footerScale

    color: "white"
    // What the content needs, 8 pixels above and below it; the screen never makes the footer
    // lower than that, so a tall scale does not cut the payment row.
    implicitHeight: 16 + (!model.loggedIn ? signIn.implicitHeight
                                          : model.footerIsRow ? widePay.implicitHeight : narrowColumn.implicitHeight)

    // The products in the cart.
    Component {
        id: stripComponent
        ListView {
            objectName: "menuFooterStrip"
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: root.model.cartProducts
            delegate: ProductMini {
                required property var modelData
                width: root.model.tileWidth
                height: ListView.view ? ListView.view.height : 0
                product: modelData
                f: root.model.tileFactor
            }
        }
    }

    // The total on the left, the buttons on the right.
    Component {
        id: payComponent
        RowLayout {
            spacing: 8
            Column {
                Layout.alignment: Qt.AlignVCenter
                Label {
                    text: Lang.get("total_amount", Lang.language)
                    font.pixelSize: 12 * root.s
                    font.weight: Font.Medium
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 14 * root.s
                    color: "#A300384D"
                }
                Label {
                    objectName: "menuFooterTotal"
                    text: root.model.totalText
                    font.pixelSize: 20 * root.s
                    font.weight: Font.Bold
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 22 * root.s
                    color: "#00384D"
                }
            }
            Item { Layout.fillWidth: true }
            MyIconButton {
                objectName: "menuFooterCancel"
                visible: root.model.showCancel
                Layout.alignment: Qt.AlignVCenter
                Layout.rightMargin: 8
                icon.source: Icons.trash
                icon.color: "#DDD10606"
                icon.width: 32 * root.s
                onTapped: root.model.cancelOrder()
            }
            PayButton {
                objectName: "menuFooterPay"
                Layout.alignment: Qt.AlignVCenter
                color: root.model.payColor
                title: root.model.payText
                fontSize: 16 * root.s
                lineHeight: 24 * root.s
                titleTopPadding: 4
                titleBottomPadding: 4
                onTapped: root.model.pay()
            }
        }
    }

    Item {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8

        NextButton {
            id: signIn
            objectName: "menuFooterSignIn"
            visible: !root.model.loggedIn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            width: undefined
            title: Lang.get("login", Lang.language)
            onTapped: root.model.signIn()
        }

        // Narrow windows: the strip above the payment row.
        ColumnLayout {
            id: narrowColumn
            visible: root.model.loggedIn && !root.model.footerIsRow
            anchors.fill: parent
            spacing: 0
            Loader {
                Layout.fillWidth: true
                Layout.preferredHeight: root.model.footerProductsHeight
                Layout.leftMargin: 12
                Layout.bottomMargin: 8
                active: parent.visible
                sourceComponent: stripComponent
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                active: parent.visible
                sourceComponent: payComponent
            }
        }

        // Wide windows: the strip beside the payment row.
        RowLayout {
            visible: root.model.loggedIn && root.model.footerIsRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 24
            Loader {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(parent.height, root.model.footerProductsHeight)
                Layout.alignment: Qt.AlignVCenter
                active: parent.visible
                sourceComponent: stripComponent
            }
            Loader {
                id: widePay
                Layout.preferredWidth: Math.max(420, parent.width * 0.45)
                Layout.fillHeight: true
                active: parent.visible
                sourceComponent: payComponent
            }
        }
    }
}
