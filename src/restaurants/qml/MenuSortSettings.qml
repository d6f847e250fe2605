import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The product order of a branch's menu. This page only names itself until the menu appearance
// screens replace it.
Page {
    id: root
    objectName: "menuSortSettings"

    property string branchId: ""

    header: PageAppBar {
        title: Lang.get("product_order", Lang.language)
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
