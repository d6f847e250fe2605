import QtQuick
import Vurn.Ui
import Qt5Compat.GraphicalEffects

// The looping animation shown where a list has nothing to show.
Item {
    id: root

    implicitHeight: KitMetrics.emptyWidgetHeight(Window.width, Window.height)
    implicitWidth: implicitHeight * 600 / 520

    LottieView {
        objectName: "emptyAnimation"
        anchors.fill: parent
        source: Icons.emptyAnimation
        frameSize: Qt.size(600, 520)
        // White at 12 % over the drawn pixels only.
        effect: ColorOverlay {
            color: Qt.rgba(1, 1, 1, 0.12)
        }
    }
}
