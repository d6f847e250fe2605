import QtQuick
import Vurn.Ui

// The menu behind an image button, rising from the window's foot: take a picture, choose one,
// choose one from the drive's gallery, or delete the picture. A tap closes it with the action's
// answer; a tap outside closes it with none. No title, message or cancel button.
BottomSheet {
    id: root
    objectName: "imageActionSheet"

    // False leaves the drive gallery out.
    property bool withDrive: true
    readonly property var actions: ImageActions.actions(root.withDrive)

    transparentPanel: true
    width: Math.min(root.windowWidth, 420)

    contentItem: Item {
        implicitWidth: root.width
        implicitHeight: group.height + 16 + 8

        Rectangle {
            id: group
            x: 8
            y: 8
            width: parent.width - 16
            height: column.height
            radius: 14
            color: Theme.onBackground
            clip: true

            Column {
                id: column
                width: parent.width
                Repeater {
                    model: root.actions
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: column.width
                        Rectangle {
                            visible: index > 0
                            width: parent.width
                            height: 1
                            color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.12)
                        }
                        CupertinoAction {
                            objectName: "imageAction_" + modelData.answer
                            width: parent.width
                            icon.source: Icons.asset(modelData.icon)
                            title: modelData.title
                            onTapped: root.finish(modelData.answer)
                        }
                    }
                }
            }
        }
    }
}
