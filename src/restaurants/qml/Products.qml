import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The product list of a restaurant or of one of its branches. This page only names itself and
// closes until the catalogue screens replace it.
Page {
    id: root
    objectName: "products"

    property string masterId: ""
    // "" for the whole restaurant.
    property string branchId: ""
    property string result: ""

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        title: Lang.get("products", Lang.language).toUpperCase()
        backButton: Component {
            MyBackButton {
                objectName: "productsBack"
                tapAction: () => { if (root.StackView.view) root.StackView.view.pop() }
            }
        }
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
