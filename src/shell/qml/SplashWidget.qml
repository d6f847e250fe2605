import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Shell

// The splash: the logo at the place SplashProvider gives (it shrinks into the top-left corner
// when the start-up run completes), the brand under the logo's large place, and at the foot the
// status line, a running progress line and the version.
Page {
    id: root
    objectName: "splashWidget"

    readonly property real minSide: Math.min(width, height)
    readonly property real largeSize: minSide / 5
    readonly property real largeTop: height / 6
    // What the home shell's tab bar covers at the foot, while it shows over the splash.
    property real bottomReserve: 0

    background: Rectangle { color: Theme.background }

    SvgIcon {
        id: logo
        objectName: "splashLogo"
        source: Icons.logo
        color: Theme.outline.a > 0 ? Theme.outline : Theme.onBackground
        x: SplashProvider.logoLeft
        y: SplashProvider.logoTop
        size: SplashProvider.logoSize
        width: size
        height: size

        Behavior on x { enabled: SplashProvider.logoMoving; NumberAnimation { duration: 650; easing.type: Easing.InOutCubic } }
        Behavior on y { enabled: SplashProvider.logoMoving; NumberAnimation { duration: 650; easing.type: Easing.InOutCubic } }
        Behavior on size { enabled: SplashProvider.logoMoving; NumberAnimation { duration: 650; easing.type: Easing.InOutCubic } }
    }

    Column {
        y: root.largeTop + root.largeSize + 14
        width: parent.width

        MyText {
            objectName: "brandText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "vurn"
            fontWeight: 300
            fontSize: AppRoot.dynamicSize(64, root.width)
            lineHeightPx: fontSize * 1.2
        }
        MyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "RESTAURANT SYSTEM"
            fontWeight: 500
            fontSize: AppRoot.dynamicSize(14, root.width)
            lineHeightPx: fontSize * 1.4
            letterSpacing: 2
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 32 + root.bottomReserve

        MyText {
            objectName: "statusText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: SplashProvider.message
            fontSize: 12
            lineHeightPx: 16
        }
        Item { width: 1; height: 8 }
        ProgressBar {
            objectName: "splashProgress"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.minSide / 2.2
            height: 2.5
            indeterminate: true
            background: Rectangle { color: Qt.rgba(0xF4 / 255, 0x84 / 255, 0x1A / 255, 0.25) }
            contentItem: Item {
                clip: true
                Rectangle {
                    id: runner
                    width: parent.width / 3
                    height: parent.height
                    color: Theme.orange
                    NumberAnimation on x {
                        from: -runner.width
                        to: runner.parent.width
                        duration: 1200
                        loops: Animation.Infinite
                        running: root.visible
                    }
                }
            }
        }
        MyText {
            objectName: "versionText"
            width: parent.width
            topPadding: 16
            bottomPadding: 16
            horizontalAlignment: Text.AlignHCenter
            text: "v" + AppRoot.versionText
            fontSize: 10
            lineHeightPx: 14
        }
    }
}
