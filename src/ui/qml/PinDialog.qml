import QtQuick
import Vurn.Ui
import Vurn.Core
import QtQuick.Layouts

// Asks for the four-character PIN of the device's role: closes with "true" when the entry equals
// `pin`; a wrong entry shows the error until the next key. It has no buttons: a tap outside
// closes it with no answer.
OverlayPopup {
    id: root
    objectName: "pinDialog"

    property string pin

    PinEntry {
        id: entry
        pin: root.pin
        onMatched: root.finish(Keypads.pinMatched())
    }

    onOpened: fields.focusInput()

    contentItem: Rectangle {
        implicitWidth: 340
        implicitHeight: column.implicitHeight
        color: Theme.onBackground
        radius: 16

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            MyText {
                objectName: "pinTitle"
                Layout.fillWidth: true
                Layout.margins: 16
                text: Lang.get("enter_secret_code", Lang.language)
                fontSize: 20
                fontWeight: 700
                horizontalAlignment: Text.AlignHCenter
            }
            PinCodeFields {
                id: fields
                objectName: "pinFields"
                Layout.alignment: Qt.AlignHCenter
                controller: entry.fields
                length: 4
                fieldBorderStyle: "square"
                fieldWidth: 56
                fieldHeight: 56
                borderRadius: 8
                cellMargin: 1
                inactiveColor: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.38)
                activeColor: Theme.outline
                obscureText: true
                obscureCharacter: "•"
                fontSize: 30
                keyboardType: "none"
            }
            MyText {
                objectName: "pinError"
                visible: entry.error
                Layout.fillWidth: true
                text: Lang.get("wrong_secret_code", Lang.language)
                fontSize: 14
                fontWeight: 700
                color: Theme.errorRed
                horizontalAlignment: Text.AlignHCenter
            }
            NumberKeysCommon {
                objectName: "pinKeys"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 260
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                width: 260
                maxCellExtent: 80
                spacing: 8
                keyColor: "transparent"
                onKey: label => { entry.addKey(label); fields.focusInput() }
                onBackspace: { entry.backspace(); fields.focusInput() }
            }
        }
    }
}
