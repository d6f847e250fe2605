import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The ordering menu of a branch; a kiosk whose branch takes no pickup orders shows it as its only
// screen. This page only names itself until the ordering screen replaces it.
Page {
    id: root
    objectName: "menuWidget"

    // The branch whose menu is shown ("" for the kiosk's own branch), the order being changed
    // (none for a new order), the back button and the kiosk's bar.
    property string branchId: ""
    property var memberSale: null
    property bool showBackButton: false
    property bool isKiosk: false
    // The answer the screen closes with ("refresh" from the back button; "" for none).
    property string result: ""

    // The screen left its stack, with its answer.
    signal closed(string result)

    // Closes the screen with an answer.
    function close(answer) {
        root.result = answer
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    header: PageAppBar {
        objectName: "menuAppBar"
        visible: root.showBackButton
        height: visible ? implicitHeight : 0
        showBackButton: root.showBackButton
        backButton: Component {
            MyBackButton {
                objectName: "menuBackButton"
                tapAction: () => root.close("refresh")
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("menu", Lang.language)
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
