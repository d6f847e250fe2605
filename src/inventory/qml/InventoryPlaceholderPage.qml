import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The page an inventory route opens while its screen is not in the program: its title and the
// note that the screen is being prepared.
Page {
    id: root
    objectName: "inventoryPlaceholder"

    property string title
    property string route

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        title: root.title
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        MyText {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            fontSize: 22
            fontWeight: 700
        }
        MyText {
            objectName: "noteText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
        }
    }
}
