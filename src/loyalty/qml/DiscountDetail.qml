import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// One discount of the list, edited on the list's own record. Save stores it and the page stays;
// its back arrow closes it with "refresh" once a save succeeded, otherwise with an empty text.
Page {
    id: root
    objectName: "discountDetail"

    // The list's record (DiscountRecord).
    property var record: null
    property string result: ""
    readonly property alias model: editor

    signal closed(string result)

    function close(answer) {
        root.result = answer
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    DiscountEditorModel {
        id: editor
        record: root.record
        onFinished: result => root.close(result)
    }

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "discountDetailAppBar"
        title: Lang.get("product_discount", Lang.language).toUpperCase()
        backButton: Component {
            MyBackButton {
                objectName: "discountDetailBack"
                tapAction: () => editor.back()
            }
        }
    }

    DiscountForm {
        anchors.fill: parent
        form: editor
    }
}
