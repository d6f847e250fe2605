import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Staff

// The one-day time registration: the day strip, the shift editor, and with the editor closed the
// day's norm, every shift of the day by employee, the number of employees and the salary total.
// The footer saves an open editor or asks the service to compute the day's salaries.
Page {
    id: root
    objectName: "timeRegistration"

    readonly property alias model: registration

    TimeRegistrationModel { id: registration }

    Component.onCompleted: Qt.callLater(() => registration.refresh())

    background: Rectangle {
        color: Theme.background
        MouseArea {
            anchors.fill: parent
            onClicked: editor.takeFocus()
        }
    }

    header: PageAppBar {
        objectName: "timeRegistrationAppBar"
        title: Lang.get("time_registration", Lang.language)
        backButton: Component {
            MyBackButton {
                objectName: "timeRegistrationBack"
                tapAction: () => {
                    if (!registration.back() && root.StackView.view)
                        root.StackView.view.pop()
                }
            }
        }
    }

    Flickable {
        id: flick
        objectName: "timeRegistrationList"
        anchors.fill: parent
        anchors.bottomMargin: footer.height
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: content
            x: 16
            y: 8
            width: flick.width - 32
            spacing: 12

            DatePicker {
                objectName: "dayStrip"
                width: parent.width
                startDate: DayStrip.today(4)
                initialSelectedDate: DayStrip.today(0)
                daysCount: 100
                onDateChange: day => registration.pickDate(day)
            }
            MyText {
                objectName: "loadError"
                visible: registration.error !== ""
                width: parent.width
                text: registration.error
                color: Theme.errorRed
                fontSize: 14
            }
            AttendanceEditor {
                id: editor
                objectName: "attendanceEditor"
                width: parent.width
                model: registration
            }
            AttendanceLogs {
                objectName: "attendanceLogs"
                visible: !registration.editorOpen
                width: parent.width
                model: registration
                totalLine: Lang.get("daily_balance_time", Lang.language) + " : "
                           + Math.round(registration.balanceTotalTime) + "цаг"
            }
        }
    }

    PullToRefresh {
        flickable: flick
        refreshing: registration.refreshing
        onRefresh: registration.refresh()
    }

    Rectangle {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: registration.footer !== "" ? 88 : 0
        visible: height > 0
        color: Theme.background
        NextButton {
            objectName: "footerButton"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: registration.footer !== "" ? Lang.get(registration.footer, Lang.language) : ""
            onTapped: {
                editor.takeFocus()
                if (registration.footer === "save")
                    registration.save()
                else
                    registration.calculateSalary()
            }
        }
    }
}
