import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Devices

// The managers' kitchen orders of one state: the same grid as the kitchen display, without
// sound, device or state chooser.
Page {
    id: root
    objectName: "allChefOrders"

    // The OrderStatus index to list.
    property int status: 5

    background: Rectangle { color: Theme.background }

    AllChefOrdersModel {
        id: all
        listStatus: root.status
    }

    Timer {
        interval: 0
        running: true
        onTriggered: all.refresh()
    }

    header: PageAppBar {
        title: all.statusName
        actions: [
            MyIconButton {
                objectName: "allChefOrdersRefresh"
                icon.source: Icons.refresh
                onTapped: all.refresh()
            }
        ]
    }

    ChefGrid {
        anchors.fill: parent
        grid: all
    }
}
