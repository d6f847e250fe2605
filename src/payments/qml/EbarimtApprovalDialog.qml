import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Core
import Vurn.Payments

// The e-receipt approval keypad: by phone number or by login number; eight digits look the
// customer's profile up (EbarimtApprovalModel), which then opens the validation dialog.
OverlayPopup {
    id: root
    objectName: "ebarimtApprovalDialog"

    property EbarimtApprovalModel model

    contentItem: Rectangle {
        implicitWidth: 340
        implicitHeight: column.implicitHeight + 32
        radius: 16
        color: Theme.background

        ColumnLayout {
            id: column
            x: 20
            y: 16
            width: parent.width - 40
            spacing: 12
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 40
                radius: 8
                color: "#333333"
                Row {
                    anchors.fill: parent
                    anchors.margins: 3
                    Repeater {
                        model: ["by_phone", "by_login_number"]
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            objectName: "approvalMode_" + index
                            width: parent.width / 2
                            height: parent.height
                            radius: 6
                            color: root.model && root.model.mode === index ? "white" : "transparent"
                            MyText {
                                // Both labels fit their half: the type shrinks to the width.
                                anchors.centerIn: parent
                                width: parent.width - 8
                                horizontalAlignment: Text.AlignHCenter
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 9
                                maxLines: 1
                                fontSize: 14
                                text: Lang.get(modelData, Lang.language)
                                color: root.model && root.model.mode === index ? "black" : "#DDDDDD"
                                fontWeight: 600
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.model.mode = index
                            }
                        }
                    }
                }
            }
            MyText {
                objectName: "approvalText"
                Layout.fillWidth: true
                text: root.model ? root.model.text : ""
                fontSize: 40
                fontWeight: 700
                lineHeightPx: 48
                horizontalAlignment: Text.AlignHCenter
            }
            NumberKeysCommon {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 300
                Layout.preferredHeight: implicitHeight
                onKey: label => root.model.addKey(label)
                onBackspace: root.model.addKey("backspace")
            }
        }
    }
}
