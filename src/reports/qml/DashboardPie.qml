import QtQuick
import QtQuick.Layouts
import QtCharts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The dashboard's pie: the trend's quantities as shares, the section under the pointer larger,
// and a legend of the first five products beside it.
Item {
    id: root
    objectName: "dashboardPie"

    required property ReportWidgetModel model

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 28
        spacing: 12

        ChartView {
            id: chart
            objectName: "pieChart"
            Layout.preferredWidth: (root.width - 12) * 3 / 5
            Layout.fillHeight: true
            legend.visible: false
            antialiasing: true
            backgroundColor: "transparent"
            backgroundRoundness: 0
            margins { top: 0; bottom: 0; left: 0; right: 0 }
            animationOptions: ChartView.SeriesAnimations
            animationDuration: 150

            PieSeries {
                id: series
                objectName: "pieSeries"
                size: 0.95
                holeSize: 0.95 * 30 / 65
                onHovered: (slice, state) => {
                    for (let i = 0; i < series.count; ++i) {
                        if (series.at(i) === slice) {
                            root.model.setTouchedIndex(state ? i : -1)
                            return
                        }
                    }
                }
            }
        }

        Column {
            objectName: "pieLegend"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 6
            Repeater {
                model: root.model.legendRows
                delegate: Row {
                    required property var modelData
                    required property int index
                    objectName: "legendRow_" + index
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: modelData.touched ? 14 : 10
                        height: width
                        color: modelData.color
                        border.width: modelData.touched ? 1.5 : 0
                        border.color: Qt.rgba(0, 0, 0, 0.54)
                    }
                    MyText {
                        width: (root.width - 12) * 2 / 5 - 20
                        text: modelData.text
                        maxLines: 2
                        fontSize: modelData.touched ? 13 : 11
                        fontWeight: modelData.touched ? 700 : 400
                        lineHeightPx: modelData.touched ? 17 : 14
                    }
                }
            }
        }
    }

    // The sections follow the model: made again on every change of the trend, report or touch.
    function rebuild() {
        const sections = root.model.pieSections
        // Sections are kept and changed in place, so a touch does not draw the pie anew.
        if (series.count !== sections.length) {
            series.clear()
            for (let i = 0; i < sections.length; ++i)
                series.append("", 0)
        }
        for (let i = 0; i < sections.length; ++i) {
            const s = sections[i]
            const slice = series.at(i)
            slice.value = s.value
            slice.label = s.title
            slice.color = s.color
            slice.borderWidth = 0
            slice.borderColor = "transparent"
            slice.labelVisible = s.title !== ""
            slice.labelColor = "white"
            slice.labelPosition = PieSlice.LabelInsideNormal
            slice.labelFont = Qt.font({ bold: true, pixelSize: s.touched ? 14 : 10 })
            slice.explodeDistanceFactor = (65 - 55) / 55
            slice.exploded = s.touched
        }
    }

    Connections {
        target: root.model
        function onDashboardChanged() { root.rebuild() }
    }
    Component.onCompleted: rebuild()
}
