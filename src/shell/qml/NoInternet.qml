import QtQuick
import QtQuick.Controls
import Vurn.Ui

// Shown instead of everything else while the network is down.
Page {
    id: root
    objectName: "noInternet"

    background: Rectangle { color: Theme.background }

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 8

        MyText {
            objectName: "noInternetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "No Internet Connection"
            fontSize: 24
            fontWeight: 500
        }
        MyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Slow or no internet connection"
            fontSize: 16
            fontWeight: 300
        }
        MyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Please check your internet settings"
            fontSize: 16
            fontWeight: 300
        }
    }
}
