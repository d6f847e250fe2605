import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui

// A page of the manager's home whose screen is still being made: its title and a note, and the
// back button.
Page {
    id: root

    // The translation key of the page's title.
    property string titleKey
    // The branch the page is opened for ("" when it works on the signed-in member's data).
    property string branchId: ""

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "preparingAppBar"
        title: Lang.get(root.titleKey, Lang.language).toUpperCase()
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        SvgIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            source: Icons.info
            size: 40
        }
        MyText {
            objectName: "noteText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
            fontSize: 16
            maxLines: 4
        }
    }
}
