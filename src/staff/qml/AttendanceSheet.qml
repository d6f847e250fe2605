import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Staff

// One attendance sheet: its shifts by employee with worked hours and salaries, the totals, the
// shift editor (times placed on the sheet's first or second day) and the salary computation. It
// always answers "refresh".
Page {
    id: root
    objectName: "attendanceSheet"

    property var sheet
    property string result: "refresh"
    readonly property alias model: detail

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    AttendanceSheetModel {
        id: detail
        sheet: root.sheet
    }

    Component.onCompleted: Qt.callLater(() => detail.refresh())

    background: Rectangle {
        color: Theme.background
        MouseArea {
            anchors.fill: parent
            onClicked: editor.takeFocus()
        }
    }

    header: PageAppBar {
        objectName: "attendanceSheetAppBar"
        title: "Цаг бүртгэлийн дэлгэрэнгүй"
        subTitle: detail.subtitle
        backButton: Component {
            MyBackButton {
                objectName: "attendanceSheetBack"
                tapAction: () => {
                    detail.back()
                    if (root.StackView.view)
                        root.StackView.view.pop()
                }
            }
        }
    }

    Flickable {
        id: flick
        objectName: "attendanceSheetList"
        anchors.fill: parent
        anchors.bottomMargin: footer.height
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: content
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 12

            MyText {
                objectName: "loadError"
                visible: detail.error !== ""
                width: parent.width
                text: detail.error
                color: Theme.errorRed
                fontSize: 14
            }
            AttendanceEditor {
                id: editor
                objectName: "attendanceEditor"
                width: parent.width
                model: detail
            }
            AttendanceLogs {
                objectName: "attendanceLogs"
                visible: !detail.editorOpen
                width: parent.width
                model: detail
                showBalancePair: detail.hasBalance
                totalLine: "Нийт ажилласан цаг : " + Math.round(detail.workedTotal) + "цаг"
            }
        }
    }

    PullToRefresh {
        flickable: flick
        refreshing: detail.refreshing
        onRefresh: detail.refresh()
    }

    Rectangle {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: detail.footer !== "" ? 88 : 0
        visible: height > 0
        color: Theme.background
        NextButton {
            objectName: "footerButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: detail.footer !== "" ? Lang.get(detail.footer, Lang.language) : ""
            onTapped: {
                editor.takeFocus()
                if (detail.footer === "save")
                    detail.save()
                else
                    detail.calculateSalary()
            }
        }
    }
}
