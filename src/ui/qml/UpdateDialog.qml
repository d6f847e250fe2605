import QtQuick
import Vurn.Ui
import Vurn.Core
import QtQuick.Layouts

// The progress dialog of the self-update: a title, the logo and a bar of 40 cells, cell i filled
// while i x 2.5 is below the progress of the download. It redraws at every change of the shared
// UpdateProgress state; the overlay host opens and closes it as that state says.
OverlayPopup {
    id: root

    contentItem: Rectangle {
        objectName: "updateDialog"
        implicitWidth: 360
        implicitHeight: 240
        color: "#FFF7F8FA"

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 0

            Item { Layout.fillHeight: true }

            MyText {
                objectName: "updateTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Системийн шинэчлэлт хийж байна."
                fontSize: 16
                fontWeight: 700
                color: "#FF00394D"
            }

            Item { Layout.fillHeight: true }

            Image {
                objectName: "updateLogo"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 48
                Layout.preferredWidth: 48 * (sourceSize.height > 0 ? sourceSize.width / sourceSize.height : 1)
                source: "qrc:/images/logo.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }

            Item { Layout.fillHeight: true }

            Row {
                id: cells
                objectName: "updateCells"
                Layout.fillWidth: true
                Layout.preferredHeight: 20
                readonly property real cellWidth: width / 40

                Repeater {
                    model: 40
                    delegate: Rectangle {
                        required property int index
                        objectName: "updateCell" + index
                        readonly property bool filled: UpdateProgress.cellFilled(index, UpdateProgress.progress)
                        width: cells.cellWidth
                        height: 20
                        radius: 2
                        color: filled ? "#FF00394D" : "white"
                        border.width: 0.5
                        border.color: "#FF00394D"
                    }
                }
            }

            Item { Layout.fillHeight: true }
        }
    }
}
