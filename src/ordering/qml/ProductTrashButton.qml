import QtQuick
import Vurn.Ui
import Vurn.Ordering

// Takes the product out of the cart.
ProductRoundButton {
    objectName: "productTrashButton"
    icon.source: Icons.close
}
