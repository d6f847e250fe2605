import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// The weekday dialog of a discount: one box per day, Monday first, ticked when its bit is set in
// `mask`. "ok" answers the ticked days' mask; "cancel" answers nothing.
OverlayPopup {
    id: root
    objectName: "weekdaysDialog"
    focus: true

    property int mask: 0
    property int ticked: mask

    contentItem: Rectangle {
        implicitWidth: 320
        implicitHeight: column.implicitHeight + 32
        radius: 22
        color: Theme.background

        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 4

            MyText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Өдөрүүдийг сонгоно уу"
                fontSize: 18
                fontWeight: 600
            }
            Repeater {
                model: LoyaltyDays.days
                delegate: Item {
                    required property var modelData
                    required property int index
                    objectName: "weekday_" + index
                    width: column.width
                    height: 44
                    readonly property bool isOn: (root.ticked & modelData.bit) !== 0
                    SvgIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 8
                        source: parent.isOn ? Icons.asset("checkbox-on") : Icons.asset("checkbox-off")
                        color: Theme.orange
                    }
                    MyText {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 44
                        text: modelData.label
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.ticked = root.ticked ^ parent.modelData.bit
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                topPadding: 8
                readonly property real buttonWidth: (column.width - 8) / 2
                NextButton {
                    objectName: "weekdaysCancel"
                    width: parent.buttonWidth
                    trailingIcon: ""
                    title: Lang.get("cancel", Lang.language)
                    backgroundColor: "white"
                    fontColor: Theme.darkTeal
                    borderStyle: "solid"
                    borderWidth: 1
                    elevation: 0
                    onTapped: root.finish("")
                }
                NextButton {
                    objectName: "weekdaysOk"
                    width: parent.buttonWidth
                    trailingIcon: ""
                    title: Lang.get("ok", Lang.language)
                    onTapped: root.finish(String(root.ticked))
                }
            }
        }
    }
}
