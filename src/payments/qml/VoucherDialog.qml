import QtQuick
import QtQuick.Layouts
import Vurn.Ui
import Vurn.Core
import Vurn.Payments

// The gift-card code pad: six of the twenty keys. "close" answers "cancel"; "done" answers the
// code and is faded and inactive until the code has six characters.
OverlayPopup {
    id: root
    objectName: "voucherDialog"

    property string title

    VoucherPadModel { id: pad }

    contentItem: Rectangle {
        implicitWidth: Math.max(root.windowWidth / 4, 4 * 74 + 32)
        implicitHeight: column.implicitHeight
        radius: 16
        color: Theme.background

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            MyText {
                visible: root.title.length > 0
                Layout.fillWidth: true
                Layout.margins: 16
                text: root.title
                fontSize: 20
                fontWeight: 700
                color: Theme.outline
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            MyText {
                objectName: "voucherCode"
                Layout.fillWidth: true
                text: pad.shown
                fontSize: 28
                fontWeight: 700
                horizontalAlignment: Text.AlignHCenter
            }
            Flow {
                Layout.topMargin: 12
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.floor((parent.width - 16) / 74) * 74
                spacing: 4
                Repeater {
                    model: pad.keys
                    delegate: Button {
                        required property string modelData
                        objectName: "voucherKey_" + modelData
                        width: 70
                        height: 70
                        fixedWidth: 70
                        backgroundColor: Theme.onBackground
                        borderRadius: 8
                        title: modelData === "backspace" ? "" : modelData
                        fontSize: 22
                        fontWeight: 700
                        titlePadding: 0
                        titleAlignment: Text.AlignHCenter
                        leadingIcon: modelData === "backspace" ? Icons.backspace : ""
                        leadingPadding: 23
                        onTapped: pad.addKey(modelData)
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 10
                spacing: 8
                DialogButton {
                    objectName: "voucherClose"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: Lang.get("close", Lang.language)
                    onTapped: root.finish("cancel")
                }
                DialogButton {
                    objectName: "voucherDone"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    opacity: pad.canFinish ? 1 : 0.2
                    title: Lang.get("done", Lang.language)
                    onTapped: if (pad.canFinish) root.finish(pad.doneAnswer())
                }
            }
        }
    }
}
