import QtQuick
import Vurn.Ui
import Vurn.Core
import QtQuick.Layouts

// The yes/no question: "no" (dimmed) and "yes" side by side, of equal width.
OverlayPopup {
    id: root

    property string title
    property string note
    property string yesBtnTitle: Lang.get("yes", Lang.language)
    property string noBtnTitle: Lang.get("no", Lang.language)
    property color yesBtnTitleColor: Theme.outline
    property string yesAnswer: "yes"
    property string noAnswer: "no"

    contentItem: MyAlertDialog {
        windowWidth: root.windowWidth
        title: root.title
        note: root.note
        actions: [
            DialogButton {
                objectName: "noButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: root.noBtnTitle
                fontSize: 20
                fontColor: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.64)
                onTapped: root.finish(root.noAnswer)
            },
            DialogButton {
                objectName: "yesButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: root.yesBtnTitle
                fontSize: 20
                fontColor: root.yesBtnTitleColor
                onTapped: root.finish(root.yesAnswer)
            }
        ]
    }
}
