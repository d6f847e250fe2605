import QtQuick
import Vurn.Ui
import Qt.labs.lottieqt

// A looping Lottie animation fitted inside the item. The animation draws at the size of its
// file; it is scaled to fit, keeping its proportions.
Item {
    id: root

    property alias source: animation.source
    // The animation's own size, as drawn in its file.
    property size frameSize: Qt.size(600, 600)
    // An optional effect over the drawn pixels.
    property Component effect: null
    readonly property alias animation: animation

    LottieAnimation {
        id: animation
        width: root.frameSize.width
        height: root.frameSize.height
        anchors.centerIn: parent
        scale: Math.min(root.width / root.frameSize.width, root.height / root.frameSize.height)
        loops: LottieAnimation.Infinite
        autoPlay: true
        layer.enabled: root.effect !== null
        layer.effect: root.effect
        layer.smooth: true
    }
}
