import QtQuick
import Vurn.Ui
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Material.impl as MaterialImpl

// The configurable flat button of the screens: a rounded fill with an optional outline and
// shadow, holding a leading icon, a title and a trailing icon. The look is the same in every
// state; a tap emits tapped() and a long press longPressed().
T.AbstractButton {
    id: root

    property color backgroundColor: Theme.background
    // The fill's opacity (the inactive main actions draw it at 0.38).
    property real fillOpacity: 1
    property color borderColor: Theme.darkTeal
    property real borderRadius: 8
    // "none" or "solid".
    property string borderStyle: "none"
    property real borderWidth: 0
    property real elevation: 0
    property color fontColor: Theme.outline
    property real fontSize: 16
    property int fontWeight: 500
    property bool hideShape: false
    property string leadingIcon
    property color leadingIconColor: Theme.outline
    property real leadingIconSize: 24
    property real leadingPadding: 10
    property real leadingLeftPadding: leadingPadding
    property real leadingRightPadding: leadingPadding
    property real leadingTopPadding: leadingPadding
    property real leadingBottomPadding: leadingPadding
    property real letterSpacing: 0.15
    property real lineHeight: 24
    // "spaceBetween", "center", "start" or "end".
    property string mainAxisAlignment: "spaceBetween"
    // "min": the natural width; "max": the content spreads over the button's width.
    property string mainAxisSize: "min"
    property color overlayColor: Qt.rgba(0, 0, 0, 0.12)
    property color shadowColor: Theme.background
    property string title
    property bool upperCase: false
    property real titlePadding: 12
    property real titleLeftPadding: titlePadding
    property real titleRightPadding: titlePadding
    property real titleTopPadding: titlePadding
    property real titleBottomPadding: titlePadding
    // Alignment of the title text; by default centred alone and start-aligned beside an icon.
    property int titleAlignment: (leadingIcon === "" && trailingIcon === "") ? Text.AlignHCenter : Text.AlignLeft
    property string trailingIcon
    property color trailingIconColor: Theme.outline
    property real trailingIconSize: 24
    property real trailingPadding: 10
    property real trailingLeftPadding: trailingPadding
    property real trailingRightPadding: trailingPadding
    property real trailingTopPadding: trailingPadding
    property real trailingBottomPadding: trailingPadding
    // A fixed width of the content; below zero, the natural width.
    property real fixedWidth: -1
    // False ignores taps (long presses still come through).
    property bool acceptsTap: true

    signal tapped()
    signal longPressed()

    readonly property bool iconOnly: trailingIcon === "" && title === ""
    readonly property bool spread: mainAxisSize === "max" || fixedWidth >= 0

    padding: 0
    spacing: 0
    focusPolicy: Qt.TabFocus
    hoverEnabled: false

    implicitWidth: fixedWidth >= 0 ? fixedWidth : implicitContentWidth
    implicitHeight: implicitContentHeight

    onClicked: if (acceptsTap) root.tapped()
    onPressAndHold: root.longPressed()

    background: Rectangle {
        id: fill
        radius: root.hideShape ? 4 : root.borderRadius
        color: Qt.rgba(root.backgroundColor.r, root.backgroundColor.g, root.backgroundColor.b,
                       root.backgroundColor.a * root.fillOpacity)
        border.width: root.borderStyle === "solid" ? root.borderWidth : 0
        border.color: root.borderColor

        layer.enabled: root.elevation > 0 && root.fillOpacity > 0 && root.backgroundColor.a > 0
        layer.effect: MaterialImpl.ElevationEffect {
            elevation: root.elevation
        }

        Rectangle {
            objectName: "pressHighlight"
            anchors.fill: parent
            radius: parent.radius
            color: root.overlayColor
            visible: root.pressed
        }
    }

    contentItem: Item {
        implicitWidth: root.iconOnly ? soloIcon.implicitWidth : row.implicitWidth
        implicitHeight: root.iconOnly ? soloIcon.implicitHeight : row.implicitHeight

        // Alone: the leading icon (or an empty square of its size) inside its padding.
        Item {
            id: soloIcon
            visible: root.iconOnly
            anchors.centerIn: parent
            implicitWidth: root.leadingIconSize + root.leadingLeftPadding + root.leadingRightPadding
            implicitHeight: root.leadingIconSize + root.leadingTopPadding + root.leadingBottomPadding
            SvgIcon {
                x: root.leadingLeftPadding
                y: root.leadingTopPadding
                size: root.leadingIconSize
                source: root.leadingIcon
                color: root.leadingIconColor
                visible: root.leadingIcon !== ""
            }
        }

        RowLayout {
            id: row
            visible: !root.iconOnly
            spacing: 0
            anchors.verticalCenter: parent.verticalCenter
            width: root.spread ? parent.width : implicitWidth
            x: root.spread ? 0 : (parent.width - width) / 2

            Item { Layout.fillWidth: !root.spread && (root.mainAxisAlignment === "center" || root.mainAxisAlignment === "end") }

            SvgIcon {
                objectName: "leadingIcon"
                visible: root.leadingIcon !== ""
                source: root.leadingIcon
                size: root.leadingIconSize
                color: root.leadingIconColor
                Layout.leftMargin: root.leadingLeftPadding
                Layout.rightMargin: root.leadingRightPadding
                Layout.topMargin: root.leadingTopPadding
                Layout.bottomMargin: root.leadingBottomPadding
            }

            Item { Layout.fillWidth: !root.spread && root.mainAxisAlignment === "spaceBetween" }

            MyText {
                id: titleText
                objectName: "buttonTitle"
                text: root.upperCase ? root.title.toUpperCase() : root.title
                color: root.fontColor
                fontSize: root.fontSize
                fontWeight: root.fontWeight
                letterSpacing: root.letterSpacing
                lineHeightPx: root.lineHeight
                horizontalAlignment: root.titleAlignment
                Layout.leftMargin: root.titleLeftPadding
                Layout.rightMargin: root.titleRightPadding
                Layout.topMargin: root.titleTopPadding
                Layout.bottomMargin: root.titleBottomPadding
                // Spread over the width, the title takes the room between the icons and wraps in it.
                Layout.fillWidth: root.spread
            }

            Item { Layout.fillWidth: !root.spread && root.mainAxisAlignment === "spaceBetween" }

            SvgIcon {
                objectName: "trailingIcon"
                visible: root.trailingIcon !== ""
                source: root.trailingIcon
                size: root.trailingIconSize
                color: root.trailingIconColor
                Layout.leftMargin: root.trailingLeftPadding
                Layout.rightMargin: root.trailingRightPadding
                Layout.topMargin: root.trailingTopPadding
                Layout.bottomMargin: root.trailingBottomPadding
            }

            Item { Layout.fillWidth: !root.spread && (root.mainAxisAlignment === "center" || root.mainAxisAlignment === "start") }
        }
    }
}
