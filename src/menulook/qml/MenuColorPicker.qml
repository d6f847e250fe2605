import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Vurn.Core
import Vurn.Ui
import Vurn.Menulook

// The colour wheel: the hue round the wheel, the saturation from the centre out, the brightness
// on the slider under it. The back button closes the page with the colour on the wheel; leaving
// it any other way answers nothing.
Page {
    id: root
    objectName: "menuColorPicker"

    property color startColor: "#00394D"
    property color selected: startColor
    property var result: undefined

    signal closed(var result)
    StackView.onRemoved: root.closed(root.result)

    readonly property real wheelSize: Math.min(width - 64, height - 220, 360)
    property real brightness: ColourWheel.brightnessOf(startColor)
    property point marker: ColourWheel.positionOf(startColor, wheelSize / 2)

    function pick(x, y) {
        const r = wheelSize / 2
        let dx = x - r, dy = y - r
        const d = Math.sqrt(dx * dx + dy * dy)
        if (d > r) { dx = dx * r / d; dy = dy * r / d }
        marker = Qt.point(dx, dy)
        selected = ColourWheel.colourAt(dx, dy, r, brightness)
    }

    // The back arrow and Escape: the page closes with the colour on the wheel.
    function goBack() {
        root.result = root.selected
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    background: Rectangle { color: Theme.background }

    BackOnEscape {
        page: root
        action: root.goBack
    }

    header: PageAppBar {
        objectName: "menuColorPickerAppBar"
        title: Lang.get("color", Lang.language).toUpperCase()
        backButton: Component {
            MyBackButton {
                objectName: "colorPickerBackButton"
                tapAction: root.goBack
            }
        }
    }

    Rectangle {
        objectName: "colorPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: root.wheelSize + 32
        height: column.implicitHeight + 32
        radius: 8
        color: Theme.onBackground

        Column {
            id: column
            x: 16
            y: 16
            spacing: 16

            Item {
                id: wheel
                objectName: "colorWheel"
                width: root.wheelSize
                height: root.wheelSize

                Shape {
                    anchors.fill: parent
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeWidth: -1
                        fillGradient: ConicalGradient {
                            centerX: wheel.width / 2
                            centerY: wheel.height / 2
                            angle: 0
                            GradientStop { position: 0.0; color: "#ff0000" }
                            GradientStop { position: 1 / 6; color: "#ffff00" }
                            GradientStop { position: 2 / 6; color: "#00ff00" }
                            GradientStop { position: 3 / 6; color: "#00ffff" }
                            GradientStop { position: 4 / 6; color: "#0000ff" }
                            GradientStop { position: 5 / 6; color: "#ff00ff" }
                            GradientStop { position: 1.0; color: "#ff0000" }
                        }
                        PathAngleArc {
                            centerX: wheel.width / 2
                            centerY: wheel.height / 2
                            radiusX: wheel.width / 2
                            radiusY: wheel.height / 2
                            startAngle: 0
                            sweepAngle: 360
                        }
                    }
                    ShapePath {
                        strokeWidth: -1
                        fillGradient: RadialGradient {
                            centerX: wheel.width / 2
                            centerY: wheel.height / 2
                            centerRadius: wheel.width / 2
                            focalX: centerX
                            focalY: centerY
                            GradientStop { position: 0.0; color: "white" }
                            GradientStop { position: 1.0; color: "#00ffffff" }
                        }
                        PathAngleArc {
                            centerX: wheel.width / 2
                            centerY: wheel.height / 2
                            radiusX: wheel.width / 2
                            radiusY: wheel.height / 2
                            startAngle: 0
                            sweepAngle: 360
                        }
                    }
                }
                // The brightness darkens the whole wheel.
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "black"
                    opacity: 1 - root.brightness
                }
                Rectangle {
                    objectName: "colorMarker"
                    x: wheel.width / 2 + root.marker.x - 10
                    y: wheel.height / 2 + root.marker.y - 10
                    width: 20
                    height: 20
                    radius: 10
                    color: root.selected
                    border.width: 3
                    border.color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: mouse => root.pick(mouse.x, mouse.y)
                    onPositionChanged: mouse => root.pick(mouse.x, mouse.y)
                }
            }

            Slider {
                objectName: "colorBrightness"
                width: root.wheelSize
                from: 0
                to: 1
                value: root.brightness
                onMoved: {
                    root.brightness = value
                    root.selected = ColourWheel.colourAt(root.marker.x, root.marker.y, root.wheelSize / 2, value)
                }
            }

            Row {
                spacing: 12
                Rectangle {
                    objectName: "colorChosen"
                    width: 40
                    height: 40
                    radius: 20
                    color: root.selected
                    border.width: 1
                    border.color: Theme.grey
                }
                MyText {
                    objectName: "colorCode"
                    anchors.verticalCenter: parent.verticalCenter
                    text: ColourWheel.hexOf(root.selected)
                    fontSize: 16
                    fontWeight: Font.Medium
                }
            }
        }
    }
}
