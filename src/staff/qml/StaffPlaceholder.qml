import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// A staff screen still in preparation: its title and a note saying so.
Page {
    id: root
    objectName: "staffPlaceholder"

    property string titleKey: ""

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        title: Lang.get(root.titleKey, Lang.language)
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12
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
