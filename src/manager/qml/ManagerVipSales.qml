import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core

// The table-service board of a branch; the kiosk menu's "VIP" action opens it. This page only names itself and closes until the screen replaces it.
Page {
    id: root
    objectName: "managerVipSales"

    // The branch whose tables are shown.
    property string branchId: ""
    // The answer the screen closes with ("" for none).
    property string result: ""

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    header: ToolBar {
        ToolButton {
            objectName: "managerVipSalesBackButton"
            text: "\u2039"
            font.pixelSize: 28
            onClicked: if (root.StackView.view) root.StackView.view.pop()
        }
    }

    Label {
        objectName: "titleText"
        anchors.centerIn: parent
        text: Lang.get("screen_in_preparation", Lang.language)
        font.pixelSize: 18
    }
}
