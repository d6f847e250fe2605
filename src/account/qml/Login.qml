import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The sign-in screen, opened as a pushed page. This page only names itself and closes until the screen replaces it.
Page {
    id: root
    objectName: "login"

    // Shown as a pushed page with a back button.
    property bool showBackButton: true
    // The answer the screen closes with ("" for none).
    property string result: ""

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    header: PageAppBar {
        showBackButton: true
        backButton: Component {
            MyBackButton {
                objectName: "loginBackButton"
                tapAction: () => { if (root.StackView.view) root.StackView.view.pop() }
            }
        }
    }

    Label {
        objectName: "titleText"
        anchors.centerIn: parent
        text: Lang.get("screen_in_preparation", Lang.language)
        font.pixelSize: 18
    }
}
