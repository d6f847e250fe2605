import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The variant dialog: name, colour and size of one variant of a material. Its title and button
// follow the model's kind; the button hands the fields to the model, which checks them, sends
// what the kind asks for and asks the dialog to close.
OverlayPopup {
    id: root
    objectName: "materialItemDialog"
    focus: true

    required property MaterialItemDialogModel sheetModel

    Connections {
        target: root.sheetModel
        function onCloseRequested() { root.finish("done") }
    }

    contentItem: Rectangle {
        implicitWidth: Math.min(400, root.windowWidth - 48)
        implicitHeight: column.implicitHeight + 48
        radius: 16
        color: Theme.background

        TapHandler { onTapped: root.forceActiveFocus() }

        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            MyText {
                objectName: "variantDialogTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.sheetModel ? root.sheetModel.title : ""
                fontSize: 18
                fontWeight: 700
            }
            Item { width: 1; height: 8 }
            MyTextField {
                id: nameField
                objectName: "variantName"
                width: parent.width
                labelText: Lang.get("materials_name", Lang.language)
                floatingLabelBehavior: "auto"
                fillColor: Theme.onBackground
                text: root.sheetModel ? root.sheetModel.name : ""
            }
            MyTextField {
                id: colorField
                objectName: "variantColor"
                width: parent.width
                labelText: Lang.get("materials_color", Lang.language)
                floatingLabelBehavior: "auto"
                fillColor: Theme.onBackground
                text: root.sheetModel ? root.sheetModel.color : ""
            }
            MyTextField {
                id: sizeField
                objectName: "variantSize"
                width: parent.width
                labelText: Lang.get("materials_size", Lang.language)
                floatingLabelBehavior: "auto"
                fillColor: Theme.onBackground
                keyboardType: Qt.ImhFormattedNumbersOnly
                text: root.sheetModel ? root.sheetModel.sizeText : ""
            }
            Item { width: 1; height: 8 }
            NextButton {
                objectName: "variantSave"
                width: parent.width
                title: root.sheetModel ? root.sheetModel.buttonLabel : ""
                onTapped: root.sheetModel.save(nameField.text, colorField.text, sizeField.text)
            }
        }
    }
}
