import QtQuick
import Vurn.Ui

// The frame of the sheets that take one short text: the header, the field (the sheet's
// content, padded 16 left and right, 8 above and 24 below) and the save button in a 16 wide
// margin. The sheet takes its natural height, rises above the on-screen keyboard and is drawn
// in the theme's on-background colour.
BottomSheet {
    id: root

    property string title
    property string subTitle
    property string buttonText
    property var buttonColor: undefined
    property bool canSave: false
    default property alias fieldData: fieldBox.data

    signal saveTapped()

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.onBackground
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(16, parent.height)
            color: Theme.onBackground
        }
    }

    contentItem: Column {
        width: root.width
        bottomPadding: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

        ModalAppBar {
            width: parent.width
            title: root.title
            subTitle: root.subTitle
        }
        Item {
            width: parent.width
            height: fieldBox.childrenRect.height + 8 + 24
            Item {
                id: fieldBox
                x: 16
                y: 8
                width: parent.width - 32
                height: childrenRect.height
            }
        }
        Item {
            width: parent.width
            height: saveButton.height + 32
            NextButton {
                id: saveButton
                objectName: "sheetSave"
                x: 16
                y: 16
                width: parent.width - 32
                title: root.buttonText
                // The title shows as given: the default one comes upper-cased already, a caller's
                // own (a red "delete") as its translation writes it.
                upperCase: false
                isActive: root.canSave
                backgroundColor: root.buttonColor !== undefined ? root.buttonColor : Theme.onSecondary
                onTapped: root.saveTapped()
            }
        }
    }
}
