import QtQuick
import Vurn.Ui

// The card-reader variant of the loading overlay.
LoadingDialog {
    cardReader: true
}
