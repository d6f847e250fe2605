import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The branch editor screen. This page only names itself, and closes, until the editor replaces it.
Page {
    id: root
    objectName: "branchWidget"

    property string branchId: ""
    property string masterId: ""
    property bool isCreate: false

    header: PageAppBar {
        title: Lang.get(root.isCreate ? "create_branch" : "branch", Lang.language)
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
