import QtQuick
import Vurn.Ui

// A product of a banner: a white card with the picture (when there is one), the title, the
// subtitle, and the discounted price beside the struck-through price when both are known.
Rectangle {
    id: root
    objectName: "bannerProduct"

    property string title
    property string subTitle
    property double price: 0
    property double discountedPrice: 0
    property string imgUrl
    // Both prices are shown only when both are known.
    property bool showPrices: false

    implicitHeight: Math.max(72, texts.implicitHeight + 16)
    radius: 8
    color: "white"

    Row {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12

        Image {
            visible: root.imgUrl !== ""
            width: 56
            height: 56
            anchors.verticalCenter: parent.verticalCenter
            source: root.imgUrl
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (root.imgUrl !== "" ? 68 : 0)
            MyText {
                objectName: "bannerProductTitle"
                width: parent.width
                text: root.title
                fontWeight: 700
                fontSize: 16
                color: "#00394D"
            }
            MyText {
                visible: root.subTitle !== ""
                width: parent.width
                text: root.subTitle
                fontSize: 12
                lineHeightPx: 16
                color: "#00394D"
            }
            Row {
                visible: root.showPrices
                spacing: 8
                MyText {
                    objectName: "bannerProductPrice"
                    text: Format.toMoneyWithCurrency(root.discountedPrice)
                    fontWeight: 700
                    fontSize: 14
                    color: "#00394D"
                }
                MyText {
                    anchors.bottom: parent.bottom
                    text: Format.toMoneyWithCurrency(root.price)
                    fontSize: 12
                    color: "grey"
                    decoration: "lineThrough"
                }
            }
        }
    }
}
