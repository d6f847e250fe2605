import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The chooser of the member's restaurants, opened by a long press on the home tab. This sheet
// only names itself until the chooser replaces it.
BottomSheet {
    id: root
    objectName: "restaurantsSheet"
    share: 0.3

    contentItem: ColumnLayout {
        spacing: 12
        clip: true

        ModalAppBar {
            Layout.fillWidth: true
            title: Lang.get("choose_restaurant", Lang.language)
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            Layout.margins: 24
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
