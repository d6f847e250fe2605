import QtQuick
import Vurn.Ui
import QtQuick.Layouts

// The information dialog: the message and one button that fills the row.
OverlayPopup {
    id: root

    property string title
    property string note
    property string buttonTitle: "Болсон"
    property string answer: "Болсон"
    property color btnBackgroundColor: "#FFF7F8FA"
    property color btnTitleColor: "#FF00394D"

    contentItem: MyAlertDialog {
        windowWidth: root.windowWidth
        title: root.title
        note: root.note
        actions: [
            Button {
                objectName: "infoButton"
                Layout.fillWidth: true
                mainAxisSize: "max"
                titleAlignment: Text.AlignHCenter
                title: root.buttonTitle
                fontWeight: 700
                letterSpacing: 0.75
                backgroundColor: root.btnBackgroundColor
                fontColor: root.btnTitleColor
                borderRadius: 8
                onTapped: root.finish(root.answer)
            }
        ]
    }
}
