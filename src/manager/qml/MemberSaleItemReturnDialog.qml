import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Manager

// The return of one order line: how many go back, a note and the return code. "return" closes
// it with the answer only when the code and the quantity pass (ItemReturnEntry); "close" and a
// tap outside close it without one.
OverlayPopup {
    id: root
    objectName: "memberSaleItemReturnDialog"

    // The line's name (the title), the expected code and what is left on the line.
    property string name
    property string pin
    property real left: 0
    readonly property alias entry: entry

    ItemReturnEntry {
        id: entry
        pin: root.pin
        left: root.left
        onFinished: answer => root.finish(answer)
    }

    onOpened: qtyField.forceActiveFocus()

    component ClearButton: MyIconButton {
        icon.source: Icons.closeCircle
        icon.width: 20
        icon.height: 20
        iconPadding: 10
    }

    contentItem: Rectangle {
        implicitWidth: Math.min(350, root.windowWidth - 32)
        implicitHeight: column.implicitHeight + 48
        color: Theme.background
        radius: 12

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 12

            MyText {
                objectName: "returnDialogTitle"
                Layout.fillWidth: true
                text: root.name
                fontWeight: 700
                fontSize: 18
                lineHeightPx: 24
                maxLines: 100
                horizontalAlignment: Text.AlignHCenter
            }

            MyText {
                text: Lang.get("qty", Lang.language)
                fontSize: 12
                lineHeightPx: 16
            }
            MyTextField {
                id: qtyField
                objectName: "returnDialogQtyInput"
                Layout.fillWidth: true
                hintText: Lang.get("the_number_to_return", Lang.language)
                fillColor: Theme.onBackground
                keyboardType: Qt.ImhDigitsOnly
                text: entry.qty
                action: Qt.EnterKeyNext
                onChanged: t => entry.qty = t
                onSubmitted: noteField.forceActiveFocus()
                suffixIcon: Component {
                    ClearButton {
                        objectName: "returnDialogQtyClear"
                        onTapped: entry.qty = ""
                    }
                }
            }

            MyText {
                text: Lang.get("note", Lang.language)
                fontSize: 12
                lineHeightPx: 16
            }
            MyTextField {
                id: noteField
                objectName: "returnDialogDescriptionInput"
                Layout.fillWidth: true
                hintText: Lang.get("note", Lang.language)
                fillColor: Theme.onBackground
                text: entry.note
                action: Qt.EnterKeyNext
                onChanged: t => entry.note = t
                onSubmitted: codeField.forceActiveFocus()
                suffixIcon: Component {
                    ClearButton {
                        objectName: "returnDialogDescriptionClear"
                        onTapped: entry.note = ""
                    }
                }
            }

            MyText {
                text: Lang.get("secret_code", Lang.language)
                fontSize: 12
                lineHeightPx: 16
            }
            MyTextField {
                id: codeField
                objectName: "returnDialogPinInput"
                Layout.fillWidth: true
                hintText: Lang.get("secret_code", Lang.language)
                fillColor: Theme.onBackground
                keyboardType: Qt.ImhDigitsOnly
                secureTxt: true
                text: entry.code
                onChanged: t => entry.code = t
                suffixIcon: Component {
                    ClearButton {
                        objectName: "returnDialogPinClear"
                        onTapped: entry.code = ""
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12
                DialogButton {
                    objectName: "returnDialogClose"
                    Layout.fillWidth: true
                    title: Lang.get("close", Lang.language)
                    onTapped: entry.close()
                }
                DialogButton {
                    objectName: "returnDialogReturn"
                    Layout.fillWidth: true
                    title: Lang.get("return", Lang.language)
                    fontColor: "#DDD10606"
                    onTapped: entry.confirm()
                }
            }
        }
    }
}
