import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Core
import Vurn.Payments

// Confirms the customer found by the approval keypad; "agree" attaches the receipt to the login.
OverlayPopup {
    id: root
    objectName: "ebarimtValidationDialog"

    property EbarimtApprovalModel model

    contentItem: Rectangle {
        implicitWidth: 300
        implicitHeight: column.implicitHeight + 32
        radius: 16
        color: Theme.background

        ColumnLayout {
            id: column
            x: 10
            y: 16
            width: parent.width - 20
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                MyText {
                    Layout.fillWidth: true
                    text: Lang.get("validate", Lang.language)
                    fontSize: 18
                    fontWeight: 700
                }
                MyIconButton {
                    objectName: "validationClose"
                    icon.source: Icons.close
                    iconPadding: 8
                    onTapped: root.finish("")
                }
            }
            MyText { objectName: "validationLogin"; text: root.model ? root.model.loginName : "" }
            MyText { objectName: "validationEmail"; text: root.model ? root.model.email : "" }
            PayButton {
                objectName: "validationAgree"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 280
                color: Theme.orange
                title: Lang.get("agree", Lang.language)
                onTapped: root.model.agree()
            }
        }
    }
}
