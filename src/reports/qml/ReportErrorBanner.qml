import QtQuick
import Vurn.Core
import Vurn.Ui

// A failed load over the rows a tab still shows: what failed, and why.
Rectangle {
    id: root

    property string title
    property string reason

    x: 16
    width: parent ? parent.width - 32 : 0
    height: visible ? column.implicitHeight + 16 : 0
    radius: 8
    color: Theme.errorRed

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 2
        MyText {
            width: parent.width
            text: root.title
            color: "white"
            fontWeight: 700
            fontSize: 13
            lineHeightPx: 18
        }
        MyText {
            width: parent.width
            visible: root.reason !== ""
            text: root.reason
            color: "white"
            fontSize: 12
            lineHeightPx: 16
        }
    }
}
