import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// The editor of one product of the branch menu: its picture, price, bonus sum and on/off switch,
// and the save button fixed at the bottom. It edits a copy; only a save reaches the list.
Page {
    id: root
    objectName: "managerProductDetail"

    required property var list
    required property string productId
    property string result: ""
    readonly property alias model: editor

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    ManagerProductDetailModel {
        id: editor
        list: root.list
        productId: root.productId
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "productDetailAppBar"
        title: editor.name
    }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: 88
        contentWidth: width
        contentHeight: form.implicitHeight + 32
        clip: true

        Column {
            id: form
            width: Math.min(parent.width - 32, 560)
            x: (parent.width - width) / 2
            y: 16
            spacing: 16

            Item {
                width: parent.width
                height: 150
                Image {
                    id: picture
                    objectName: "productDetailImage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 150
                    height: 150
                    source: editor.imageUrl
                    fillMode: Image.PreserveAspectCrop
                    visible: status === Image.Ready
                    asynchronous: true
                    layer.enabled: visible
                }
                Rectangle {
                    objectName: "productDetailPlaceholder"
                    visible: picture.status !== Image.Ready
                    anchors.centerIn: parent
                    width: 90
                    height: 90
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.1)
                    Column {
                        anchors.centerIn: parent
                        SvgIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 28
                            height: 28
                            source: Icons.gallery
                            color: Theme.outline
                        }
                        MyText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Lang.get("image", Lang.language)
                            fontSize: 12
                            lineHeightPx: 16
                            color: Theme.outline
                        }
                    }
                }
            }

            MyText {
                text: Lang.get("price", Lang.language)
                fontSize: 14
                lineHeightPx: 20
                color: Theme.outline
            }
            MyTextField {
                id: priceField
                objectName: "productDetailPrice"
                width: parent.width
                text: editor.priceText
                inputMethodHints: Qt.ImhDigitsOnly
                onChanged: typed => {
                    const shown = editor.editPrice(typed)
                    if (priceField.text !== shown)
                        priceField.text = shown
                    priceField.cursorPosition = priceField.text.length
                }
            }
            MyText {
                text: Lang.get("bonus_sum", Lang.language)
                fontSize: 14
                lineHeightPx: 20
                color: Theme.outline
            }
            MyTextField {
                id: bonusField
                objectName: "productDetailBonus"
                width: parent.width
                text: editor.bonusText
                inputMethodHints: Qt.ImhDigitsOnly
                onChanged: typed => {
                    const shown = editor.editBonus(typed)
                    if (bonusField.text !== shown)
                        bonusField.text = shown
                    bonusField.cursorPosition = bonusField.text.length
                }
            }
            Rectangle {
                width: parent.width
                height: 56
                radius: 8
                color: Theme.onBackground
                MyText {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.get("active", Lang.language)
                    fontWeight: 500
                    color: Theme.outline
                }
                MySwitch {
                    objectName: "productDetailSwitch"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    value: editor.isActive
                    onToggledTo: value => editor.setActive(value)
                }
            }
        }
    }

    NextButton {
        objectName: "productDetailSave"
        x: Math.max(16, (root.width - 560) / 2)
        width: root.width - 2 * x
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        title: Lang.get("save", Lang.language).toUpperCase()
        trailingIcon: ""
        onTapped: editor.save()
    }
}
