import QtQuick
import Vurn.Ui

// Takes the product out of the cart.
ProductRoundButton {
    objectName: "productTrashButton"
    icon.source: Icons.close
}
