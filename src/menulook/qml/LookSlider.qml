import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// One number of the menu's appearance set with a slider: the heading, a box with a gauge that
// draws the value and the value itself, the range, the slider and a preview (the children).
// Every move is written into the shared record; letting go saves it once.
Column {
    id: root

    required property MenuLookRecord record
    required property string field
    property string title
    property string icon: Icons.settings
    property real from: 2
    property real to: 16
    property color tint: Theme.outline
    // "padding": a bar as wide as the value between two uprights; "radius": a square whose
    // top-left corner is rounded by the value.
    property string gauge: "padding"
    property bool showHeading: true
    property bool showRange: true
    readonly property real value: record ? record[field] : 0
    readonly property alias slider: slider
    default property alias preview: previewBox.data

    spacing: 8

    RowLayout {
        visible: root.showHeading
        width: parent.width
        spacing: 8
        SvgIcon { source: root.icon; size: 24; color: root.tint }
        MyText {
            objectName: root.field + "Heading"
            Layout.fillWidth: true
            text: root.title
            fontSize: 16
            fontWeight: Font.Medium
            color: root.tint
        }
    }

    Row {
        objectName: root.field + "ValueBox"
        width: 80
        height: 40
        Item {
            width: 40
            height: 40
            Item {
                visible: root.gauge === "padding"
                anchors.centerIn: parent
                width: Math.max(0, root.value) + 3
                height: 24
                Rectangle { x: 0; width: 1.5; height: parent.height; color: root.tint }
                Rectangle { x: parent.width - 1.5; width: 1.5; height: parent.height; color: root.tint }
                Rectangle {
                    objectName: root.field + "Gauge"
                    x: 1.5
                    y: parent.height / 2 - 4
                    width: Math.max(0, root.value)
                    height: 8
                    color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.3)
                }
            }
            Item {
                visible: root.gauge === "radius"
                anchors.centerIn: parent
                width: 28
                height: 28
                clip: true
                // Only the top-left corner shows rounded: the square is drawn larger to the
                // right and below and clipped.
                Rectangle {
                    objectName: root.field + "Gauge"
                    width: parent.width * 2
                    height: parent.height * 2
                    radius: Math.min(Math.max(0, root.value), parent.width)
                    color: "transparent"
                    border.width: 1.5
                    border.color: root.tint
                }
            }
        }
        MyText {
            objectName: root.field + "Value"
            width: 40
            height: 40
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: Format.toMoney(root.value)
            fontSize: 16
            fontWeight: Font.Medium
            wrapMode: Text.NoWrap
            color: root.tint
        }
    }

    Item {
        visible: root.showRange
        width: parent.width
        height: visible ? 20 : 0
        MyText { text: root.from + " px"; fontSize: 12; color: root.tint; wrapMode: Text.NoWrap }
        MyText { anchors.right: parent.right; text: root.to + " px"; fontSize: 12; color: root.tint; wrapMode: Text.NoWrap }
    }

    Slider {
        id: slider
        objectName: root.field + "Slider"
        width: parent.width
        from: root.from
        to: root.to
        stepSize: 2
        snapMode: Slider.SnapAlways
        value: Math.max(root.from, root.value)
        Material.accent: root.tint

        property real startValue: 0

        onPressedChanged: {
            if (pressed)
                startValue = root.value
            else
                if (root.record) root.record.releaseNumber(root.field, value, startValue)
        }
        onMoved: if (root.record) root.record.moveNumber(root.field, value)
    }

    Item {
        id: previewBox
        width: parent.width
        height: childrenRect.height
    }
}
