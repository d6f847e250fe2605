import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The product-layout chooser of a restaurant's group. This page only names itself and closes until the screen replaces it.
Page {
    id: root
    objectName: "productSketches"

    // The restaurant (a Master) and the group (a ProductGroup) whose product layout is chosen.
    property var master
    property var group
    // The answer the screen closes with ("" for none).
    property string result: ""

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    header: PageAppBar {
        showBackButton: true
        backButton: Component {
            MyBackButton {
                objectName: "productSketchesBackButton"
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
