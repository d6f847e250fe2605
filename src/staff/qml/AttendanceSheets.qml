import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Staff

// The attendance sheets of the branch over a range of days: the range tile (the range dialog),
// one tile per sheet with its times, length and salary total (a tap opens it, a swipe to the left
// deletes it), and "time_register" creating a sheet.
Page {
    id: root
    objectName: "attendanceSheets"

    readonly property alias model: sheets

    AttendanceSheetsModel {
        id: sheets
        onSheetRequested: sheet => root.openSheet(sheet)
    }

    Component.onCompleted: Qt.callLater(() => sheets.refresh())

    function openSheet(sheet) {
        const stack = root.StackView.view
        if (!stack)
            return
        const page = stack.push(sheetPage, {sheet: sheet})
        if (page)
            page.closed.connect(answer => sheets.detailClosed(answer))
    }

    Component {
        id: sheetPage
        AttendanceSheet {}
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "attendanceSheetsAppBar"
        title: Lang.get("time_registration", Lang.language)
    }

    ListView {
        id: list
        objectName: "attendanceSheetsList"
        anchors.fill: parent
        anchors.bottomMargin: 88
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: sheets.rows

        header: Item {
            width: list.width - 32
            height: 72
            Rectangle {
                objectName: "rangeTile"
                width: parent.width
                height: 56
                radius: 8
                color: Theme.onBackground
                Row {
                    anchors.centerIn: parent
                    spacing: 16
                    MyText { objectName: "rangeStart"; text: sheets.startText; fontWeight: 700 }
                    SvgIcon { source: Icons.arrowRight; size: 20; anchors.verticalCenter: parent.verticalCenter }
                    MyText { objectName: "rangeEnd"; text: sheets.endText; fontWeight: 700 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: sheets.pickRange()
                }
            }
        }

        delegate: SwipeDelegate {
            id: tile
            required property string oid
            required property string branchName
            required property string start
            required property string end
            required property string length
            required property string salary
            required property int index
            objectName: "sheetTile_" + index
            width: list.width - 32
            height: 88
            padding: 0
            onClicked: sheets.open(index)
            background: Rectangle { color: Theme.onBackground; radius: 8 }
            contentItem: Item {
                Column {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width / 2
                    spacing: 4
                    MyText { text: tile.branchName; fontWeight: 600; maxLines: 1; elide: Text.ElideRight; width: parent.width }
                    Row {
                        spacing: 6
                        SvgIcon { source: Icons.arrowRight; size: 14; color: Theme.orange; anchors.verticalCenter: parent.verticalCenter }
                        MyText { text: tile.start; fontSize: 13 }
                    }
                    Row {
                        spacing: 6
                        SvgIcon { source: Icons.arrowLeft; size: 14; color: Theme.errorRed; anchors.verticalCenter: parent.verticalCenter }
                        MyText { text: tile.end; fontSize: 13 }
                    }
                }
                Column {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width / 2 - 24
                    spacing: 6
                    MyText {
                        objectName: "sheetLength"
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: tile.length
                        fontWeight: 600
                    }
                    MyText {
                        objectName: "sheetSalary"
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: tile.salary
                        fontSize: 13
                        color: Theme.orange
                    }
                }
            }
            swipe.right: Rectangle {
                width: tile.width * 0.3
                height: tile.height
                anchors.right: parent.right
                color: Theme.errorRed
                radius: 8
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    SvgIcon { source: Icons.trash; size: 18; color: "white" }
                    MyText { text: Lang.get("delete", Lang.language); color: "white"; fontSize: 14 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        tile.swipe.close()
                        sheets.deleteSheet(tile.oid)
                    }
                }
            }
        }
    }

    PullToRefresh {
        flickable: list
        refreshing: sheets.refreshing
        onRefresh: sheets.refresh()
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 88
        color: Theme.background
        NextButton {
            objectName: "timeRegisterButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("time_register", Lang.language)
            onTapped: sheets.create()
        }
    }
}
