import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// A new timed percentage discount of the restaurant. Save checks the product and the name, then
// creates it and closes the page with "refresh"; the back arrow closes it with nothing.
Page {
    id: root
    objectName: "discountCreate"

    property string masterId: ""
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
        masterId: root.masterId
        onFinished: result => root.close(result)
    }

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "discountCreateAppBar"
        title: Lang.get("product_discount", Lang.language).toUpperCase()

    }

    DiscountForm {
        anchors.fill: parent
        form: editor
    }
}
