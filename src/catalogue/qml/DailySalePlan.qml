import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering
import Vurn.Catalogue

// A branch's sale plan of one day: the calendar, the plan's groups and categories, and a row per
// product of the chosen category with its planned, sold and remaining pieces. DailySalePlanModel
// decides; this page lays it out.
Page {
    id: root
    objectName: "dailySalePlan"

    property string branchId: ""
    readonly property alias model: plan

    DailySalePlanModel {
        id: plan
        branchId: root.branchId
    }

    Component.onCompleted: Qt.callLater(plan.reload)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "dailySalePlanAppBar"
        title: Lang.get("menu_plan", Lang.language)
        centerTitle: false
        actions: [
            MyIconButton {
                objectName: "planCreateButton"
                icon.source: Icons.add
                onTapped: plan.create()
            }
        ]
    }

    footer: Item {
        implicitHeight: plan.hasProducts ? 64 : 0
        visible: plan.hasProducts
        MyIconButton {
            objectName: "planDeleteButton"
            anchors.centerIn: parent
            icon.source: Icons.trash
            icon.color: "#DDD10606"
            onTapped: plan.remove()
        }
    }

    // The calendar and the chips scroll away above the rows; rows are made as they scroll in. The
    // chips come with the plan, and a list at its top stays there when they do.
    HeaderListView {
        id: body
        objectName: "planBody"
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        visible: !plan.loading
        model: plan.rows

        header: Column {
            width: body.width
            spacing: 0

            Item { width: 1; height: 8 }

            MyCustomDate {
                objectName: "planCalendar"
                anchors.horizontalCenter: parent.horizontalCenter
                widthRatio: Math.min(1, 560 / Math.max(1, body.width)) * 0.95
                radius: 8
                selectedDay: plan.selectedDay
                safeWidth: body.width
                safeHeight: root.height
                onDayTapped: day => plan.chooseDay(day)
            }

            Item { width: 1; height: 8 }

            ListView {
                objectName: "planGroups"
                visible: plan.hasProducts
                width: parent.width
                height: visible ? 56 : 0
                orientation: ListView.Horizontal
                clip: true
                model: plan.groups
                delegate: MenuGroupList {
                    required property var modelData
                    required property int index
                    objectName: "planGroup_" + index
                    height: 48
                    y: 4
                    name: modelData.name
                    selected: modelData.selected
                    dotColor: plan.chipColor
                    cornerRadius: plan.chipRadius
                    leftMargin: 8
                    rightMargin: index === plan.groups.length - 1 ? 8 : 0
                    onTapped: plan.tapGroup(modelData.id)
                }
            }

            ListView {
                objectName: "planCategories"
                visible: plan.hasProducts && plan.categories.length > 0
                width: parent.width
                height: visible ? 48 : 0
                orientation: ListView.Horizontal
                clip: true
                model: plan.categories
                delegate: MenuCategory {
                    required property var modelData
                    required property int index
                    objectName: "planCategory_" + index
                    name: modelData.name
                    selected: modelData.selected
                    color: plan.chipColor
                    cornerRadius: plan.chipRadius
                    outerMargin: 8
                    rightMargin: index === plan.categories.length - 1 ? 8 : 0
                    onTapped: plan.tapCategory(modelData.id)
                }
            }

            Item { width: 1; height: 8 }
        }

        delegate: DefaultTile {
            id: planRow
            required property int row
            required property string name
            required subTitle
            required note
            required image
            required property string remaining
            required property color remainingColour
            required property int index
            objectName: "planRow_" + index
            x: 16
            width: body.width - 32
            title: planRow.name
            leadingType: planRow.image !== "" ? "networkImageFilled" : "none"
            trailingWidth: 80
            trailing: Component {
                TileTrailingText {
                    objectName: "planRemaining"
                    text: planRow.remaining
                    tileColor: planRow.remainingColour
                }
            }
            onTapped: plan.openProduct(planRow.row)
        }

        footer: Column {
            width: body.width

            Item {
                width: parent.width
                visible: !plan.hasProducts
                height: visible ? empty.implicitHeight + root.height / 2 : 0
                MyText {
                    id: empty
                    objectName: "planEmpty"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    text: Lang.get("no_information_entered", Lang.language) + "!"
                    fontSize: 16
                }
            }

            Item { width: 1; height: 24 }
        }
    }

    PullToRefresh {
        flickable: body
        refreshing: plan.busy
        onRefresh: plan.reload()
    }
}
