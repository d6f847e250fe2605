import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core

// The owner's reports tab. This page only names itself until the report screens replace it.
Page {
    id: root
    objectName: "reportWidgetV2"

    // Shown as a pushed page with a back button; the home shell's tab leaves it false.
    property bool showBackButton: false

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        spacing: 12

        Label {
            objectName: "titleText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("reports", Lang.language)
            font.pixelSize: 22
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Lang.get("screen_in_preparation", Lang.language)
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
    }
}
