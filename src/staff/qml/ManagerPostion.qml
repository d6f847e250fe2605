import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Staff

// The job positions of the manager's restaurant: one row per position with its coefficient or,
// for an intern position, its hourly pay; a tap edits it and the plus action adds one. A failed
// load shows its message in place of the list, without the add action.
Page {
    id: root
    objectName: "managerPostion"

    readonly property alias model: positions
    property int sheetId: 0

    PositionsModel {
        id: positions
        onSheetRequested: root.sheetId = OverlayBridge.open(StaffScreens.page(StaffScreens.positionSheet),
                                                             {sheetModel: positions}, true)
    }

    Connections {
        target: OverlayBridge
        function onAnswered(id, answer) {
            if (id === root.sheetId) {
                root.sheetId = 0
                positions.clearTemp()
            }
        }
    }

    Component.onCompleted: Qt.callLater(() => positions.refresh())

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "positionsAppBar"
        title: Lang.get("workplace", Lang.language)
        actions: [
            MyIconButton {
                objectName: "addPositionAction"
                visible: !positions.hasError
                icon.source: Icons.add
                icon.width: 20
                onTapped: positions.add()
            }
        ]
    }

    ListView {
        id: list
        objectName: "positionsList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        // After a failed load the message shows in place of the rows; the list still pulls.
        model: positions.hasError ? null : positions.rows

        delegate: Item {
            id: row
            required property string title
            required property string subTitle
            required property string traling
            required property int index
            objectName: "positionRow_" + index
            width: list.width - 32
            height: tile.implicitHeight
            CustomTile {
                id: tile
                width: row.width
                title: row.title
                subTitle: row.subTitle
                traling: row.traling
                onTapped: positions.edit(row.index)
            }
        }
    }

    MyText {
        objectName: "positionsError"
        visible: positions.hasError
        anchors.centerIn: parent
        width: parent.width - 64
        horizontalAlignment: Text.AlignHCenter
        text: positions.errorText
    }

    PullToRefresh {
        flickable: list
        refreshing: positions.refreshing
        onRefresh: positions.refresh()
    }
}
