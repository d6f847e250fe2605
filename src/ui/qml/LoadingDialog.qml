import QtQuick
import Vurn.Ui
import Vurn.Core
import QtQuick.Layouts

// The busy-and-result overlay. It draws whatever the shared Loading state holds and redraws on
// every change: a spinner (or, for the card reader, the card animation), an error sign or a tick
// in a square, the text, and the close, cancel and "send again" buttons as the state says.
OverlayPopup {
    id: root

    // The card-reader variant: the card animation, a bold text and the cancel button.
    property bool cardReader: false


    contentItem: Rectangle {
        id: card
        objectName: "loadingCard"
        implicitWidth: Math.min(500, root.windowWidth - 80)
        implicitHeight: column.implicitHeight + (Loading.textIsEmpty && !Loading.closeButton ? 0 : 32)
        color: Loading.textIsEmpty ? "transparent" : Theme.background
        radius: 12

        ColumnLayout {
            id: column
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            // The card animation while the reader waits.
            LottieView {
                id: cardAnimation
                objectName: "cardAnimation"
                visible: root.cardReader && Loading.isLoading
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(root.windowWidth / 2, column.width)
                Layout.preferredHeight: Layout.preferredWidth
                Layout.bottomMargin: 10
                source: Icons.cardReadAnimation
                frameSize: Qt.size(600, 600)
            }

            Rectangle {
                id: status
                objectName: "loadingStatus"
                visible: (Loading.isLoading || Loading.isError || Loading.isSuccess) && !cardAnimation.visible
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 62
                implicitHeight: 62
                color: Theme.background
                Behavior on color { ColorAnimation { duration: 250 } }

                Spinner {
                    objectName: "loadingSpinner"
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    visible: Loading.isLoading
                    color: Theme.outline
                }
                SvgIcon {
                    objectName: "loadingError"
                    anchors.centerIn: parent
                    visible: Loading.isError
                    source: Icons.error
                    size: 30
                }
                SvgIcon {
                    objectName: "loadingSuccess"
                    anchors.centerIn: parent
                    visible: Loading.isSuccess
                    source: Icons.check
                    size: 30
                }
            }

            MyText {
                objectName: "loadingText"
                visible: !Loading.textIsEmpty
                Layout.fillWidth: true
                text: Loading.text
                fontWeight: root.cardReader ? 700 : 500
                fontSize: root.cardReader ? 18 : 16
                maxLines: 100
                horizontalAlignment: Text.AlignHCenter
            }

            DialogButton {
                objectName: "loadingRetry"
                visible: root.cardReader && LoadingOverlay.retryButton
                Layout.fillWidth: true
                title: Lang.get("send_again", Lang.language)
                backgroundColor: Theme.secondary
                fontColor: Theme.surface
                onTapped: LoadingOverlay.retry()
            }

            DialogButton {
                objectName: "loadingClose"
                visible: Loading.closeButton
                Layout.fillWidth: true
                title: Lang.get("close", Lang.language)
                fontColor: Theme.outline
                onTapped: root.finish("close")
            }

            DialogButton {
                objectName: "loadingCancel"
                visible: root.cardReader && Loading.cancelButton
                Layout.fillWidth: true
                title: Lang.get("cancel", Lang.language)
                backgroundColor: Theme.secondary
                fontColor: Theme.surface
                onTapped: {
                    Loading.setCancelButton(false)
                    root.finish("cancel")
                }
            }
        }
    }
}
