import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Inventory

// The stock-count history of the chosen branch (InventoriesPageModel): the period band (a tap
// opens the range calendar), one row per count (a tap opens it), the branch chooser and a
// refresh in the app bar, and "start a count" at the bottom.
Page {
    id: root
    objectName: "inventoriesPage"

    property string result: ""
    readonly property alias model: history

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    InventoriesPageModel {
        id: history
    }

    Component.onCompleted: history.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "inventoriesAppBar"
        title: Lang.get("stock_count_history", Lang.language)
        subTitle: history.subTitle
        actions: [
            ChooseBranchButton {
                objectName: "inventoriesBranchButton"
                onBranchChanged: oid => history.chooseBranch(oid)
            },
            MyIconButton {
                objectName: "inventoriesRefresh"
                icon.source: Icons.refresh
                onTapped: history.refresh()
            }
        ]
    }

    Spinner {
        objectName: "inventoriesSpinner"
        anchors.centerIn: parent
        visible: history.loading
    }

    MyText {
        objectName: "inventoriesError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 552)
        horizontalAlignment: Text.AlignHCenter
        visible: !history.loading && history.loadError !== ""
        text: history.loadError
        color: Theme.errorRed
        fontSize: 16
    }

    ListView {
        id: list
        objectName: "inventoriesList"
        anchors.fill: parent
        anchors.bottomMargin: 88
        visible: !history.loading && history.loadError === ""
        bottomMargin: 16
        spacing: 8
        clip: true
        model: history.rowModel
        headerPositioning: ListView.PullBackHeader

        header: Rectangle {
            z: 2
            width: list.width
            height: 95
            color: Theme.background
            Rectangle {
                objectName: "inventoriesPeriod"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 600)
                height: 63
                radius: 8
                color: Theme.onBackground
                Row {
                    anchors.centerIn: parent
                    spacing: 16
                    MyText { objectName: "periodStart"; text: history.startText; fontWeight: 700 }
                    SvgIcon { source: Icons.calendar; size: 20; anchors.verticalCenter: parent.verticalCenter }
                    MyText { objectName: "periodEnd"; text: history.endText; fontWeight: 700 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: history.pickPeriod()
                }
            }
        }

        delegate: DefaultTile {
            required property var modelData
            required property int index
            objectName: "countRow_" + index
            tileWidth: Math.min(list.width - 32, 600)
            x: (list.width - rowWidth) / 2
            title: modelData.title
            subTitle: modelData.subTitle
            showTrailingIcon: true
            onTapped: history.openCount(index)
        }

        footer: Item {
            width: list.width
            height: history.emptyText !== "" ? 72 : 0
            MyText {
                objectName: "inventoriesEmpty"
                anchors.centerIn: parent
                visible: history.emptyText !== ""
                text: history.emptyText
                color: Theme.outline
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 88
        color: Theme.background

        NextButton {
            objectName: "newCountButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("stock_new_count", Lang.language)
            onTapped: history.newCount()
        }
    }
}
