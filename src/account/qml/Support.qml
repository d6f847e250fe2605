import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The support topics, one row each; a row opens its topic. The list is loaded when the page
// opens without topics, and again on a pull. SupportModel decides; this page lays it out.
Page {
    id: root
    objectName: "support"

    readonly property alias model: support

    SupportModel { id: support }

    Component.onCompleted: Qt.callLater(support.start)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "supportAppBar"
        title: Lang.get("support", Lang.language).toUpperCase()
    }

    ListView {
        id: list
        objectName: "supportList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 24
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: support.topics
        onDragEnded: if (verticalOvershoot < -80) support.refresh()

        header: Item {
            width: list.width
            height: support.busy ? 40 : 0
            Spinner {
                objectName: "supportSpinner"
                anchors.centerIn: parent
                width: 24
                height: 24
                visible: support.busy
            }
        }

        delegate: DefaultTile {
            required property string name
            required property var record
            required property int index
            objectName: "supportRow_" + index
            x: 16
            width: list.width - 32
            title: name
            borderRadius: 8
            showTrailingIcon: true
            onTapped: AccountScreens.openSupportDetail(record)
            onTrailingTapped: AccountScreens.openSupportDetail(record)
        }
    }
}
