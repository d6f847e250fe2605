import QtQuick
import Vurn.Ui
import Vurn.Ordering

// Takes one of the product out of the cart.
ProductRoundButton {
    objectName: "productRemoveButton"
    icon.source: Icons.remove
}
