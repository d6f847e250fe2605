import QtQuick

// The card-reader variant of the loading overlay.
LoadingDialog {
    cardReader: true
}
