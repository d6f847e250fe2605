import QtQuick
import QtQuick.Layouts
import Vurn.Ui

// Two equal buttons side by side: a filled one with the add label and an outlined one with a
// delete icon and the delete label.
Item {
    id: root
    objectName: "addAndDeleteButton"

    property string addLabel
    property string deleteLabel
    property real padding: 0

    signal addTapped()
    signal deleteTapped()

    implicitWidth: 320
    implicitHeight: row.implicitHeight + 2 * padding

    RowLayout {
        id: row
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12

        Button {
            objectName: "addButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            mainAxisSize: "max"
            title: root.addLabel
            backgroundColor: Theme.onSecondary
            fontColor: "white"
            borderRadius: 8
            onTapped: root.addTapped()
        }
        Button {
            objectName: "deleteButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            mainAxisSize: "max"
            title: root.deleteLabel
            leadingIcon: Icons.trash
            leadingIconColor: Theme.errorRed
            fontColor: Theme.errorRed
            backgroundColor: "transparent"
            borderStyle: "solid"
            borderWidth: 1
            borderColor: Theme.errorRed
            borderRadius: 8
            onTapped: root.deleteTapped()
        }
    }
}
