import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// A restaurant's loyalty menu. This page only names itself until that screen replaces it.
Page {
    id: root
    objectName: "loyaltyWidget"

    // The restaurant whose loyalty menu shows.
    property string masterId: ""

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        title: Lang.get("loyalty", Lang.language).toUpperCase()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("loyalty", Lang.language)
            font.pixelSize: 22
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
    }
}
