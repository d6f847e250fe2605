import QtQuick
import Qt.labs.lottieqt
import Qt5Compat.GraphicalEffects

// The looping animation shown where a list has nothing to show.
Item {
    id: root

    implicitHeight: KitMetrics.emptyWidgetHeight(Window.width, Window.height)
    implicitWidth: implicitHeight * 300 / 260

    LottieAnimation {
        id: animation
        objectName: "emptyAnimation"
        anchors.centerIn: parent
        height: parent.height
        width: height * 300 / 260
        source: Icons.emptyAnimation
        loops: LottieAnimation.Infinite
        autoPlay: true
        visible: false
    }

    // White at 12 % over the drawn pixels only.
    ColorOverlay {
        anchors.fill: animation
        source: animation
        color: Qt.rgba(1, 1, 1, 0.12)
    }
}
