import QtQuick
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The planned pieces of one product: the product's name, the pieces to sell (a number field
// starting at the planned pieces), the pieces sold, and the save button. The sheet answers the
// typed number when it is a whole number above 0 and stays open otherwise.
BottomSheet {
    id: root
    objectName: "dailySalePlanSheet"

    property string productName
    property int saleQty: 0
    property int soldQty: 0

    share: 0
    bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: column.implicitHeight + 16

        Column {
            id: column
            width: parent.width

            Item {
                width: parent.width
                height: 56
                MyText {
                    objectName: "planSheetTitle"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    text: root.productName.toUpperCase()
                    fontSize: 16
                    fontWeight: Font.Medium
                    maxLines: 1
                    elide: Text.ElideRight
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#B3B3B3"
                }
            }

            CalculatorTextField {
                id: quantity
                objectName: "planSaleQty"
                x: 16
                width: parent.width - 32
                label: "Зарах тоо"
                hintText: String(root.saleQty)
                text: String(root.saleQty)
                field.maxLength: 13
            }

            CalculatorTextField {
                objectName: "planSoldQty"
                x: 16
                width: parent.width - 32
                label: "Зарагдсан тоо"
                valueText: String(root.soldQty)
            }

            Item { width: 1; height: 16 }

            NextButton {
                objectName: "planSaveButton"
                x: 16
                width: parent.width - 32
                title: Lang.get("save", Lang.language)
                isActive: quantity.text !== ""
                onTapped: if (DailySalePlanRules.acceptsQuantity(quantity.text)) root.finish(quantity.text.trim())
            }
        }
    }
}
