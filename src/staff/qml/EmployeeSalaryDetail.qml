import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui

// One employee's pay per day: the day and the hours worked, the position and its coefficient,
// and the day's salary, under the employee's full name.
Page {
    id: root
    objectName: "employeeSalaryDetail"

    // One map per day: "title", "subTitle", "trailing" (SalariesModel::detailRowsOf). The page's
    // title is the employee's full name.
    property var rows: []

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "salaryDetailAppBar"
        title: root.title
        // A translucent grey over the page: light under the light theme's dark title, dark under
        // the dark theme's light one.
        backgroundColor: Qt.rgba(0.5, 0.5, 0.5, 0.2)
    }

    ListView {
        id: list
        objectName: "salaryDetailList"
        anchors.fill: parent
        topMargin: 8
        clip: true
        model: root.rows
        delegate: Item {
            required property var modelData
            required property int index
            objectName: "salaryDay_" + index
            width: list.width
            height: 68
            Column {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - trailing.implicitWidth - 48
                spacing: 4
                MyText {
                    width: parent.width
                    text: modelData.title
                    fontWeight: 500
                    maxLines: 1
                }
                MyText {
                    width: parent.width
                    text: modelData.subTitle
                    fontSize: 13
                    color: Theme.outlineVariant
                    maxLines: 1
                }
            }
            MyText {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.trailing
                fontWeight: 600
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 16
                width: parent.width - 32
                height: 1
                color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
            }
        }
    }
}
