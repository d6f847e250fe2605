import QtQuick
import QtCharts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The revenue tab's chart: one curved line per restaurant with its dots and the area below it,
// the left labels at the axis's ends, middle and 0, the periods' short labels below. A double
// tap zooms around the tapped period or back out; pointing at the chart tells the amounts of
// the nearest period.
Item {
    id: root
    objectName: "revenueChart"

    required property RevenueTabModel tab
    // The report screen's width, which the zoom's tap position is taken against.
    property real screenWidth: width

    readonly property rect plot: chart.plotArea
    readonly property real spanX: Math.max(tab.maxX - tab.minX, 1e-9)
    readonly property real spanY: Math.max(tab.maxY - tab.minY, 1e-9)

    function xAt(v) { return chart.x + plot.x + plot.width * (v - tab.minX) / spanX }
    function yAt(v) { return chart.y + plot.y + plot.height * (1 - (v - tab.minY) / spanY) }

    height: 200

    ChartView {
        id: chart
        objectName: "revenueChartView"
        anchors.fill: parent
        legend.visible: false
        antialiasing: true
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        backgroundRoundness: 0
        margins { top: 6; bottom: 26; left: 45; right: 10 }
        // No series animation: the lines are made anew on every change, and Qt Charts would
        // still animate the removed ones.
        animationOptions: ChartView.NoAnimation

        ValueAxis {
            id: axisX
            min: root.tab.minX
            max: root.tab.maxX
            labelsVisible: false
            lineVisible: false
            gridLineColor: "#E0E0E0"
            tickType: ValueAxis.TicksDynamic
            tickAnchor: root.tab.minX
            tickInterval: root.tab.bottomInterval
            minorGridVisible: false
        }
        ValueAxis {
            id: axisY
            min: root.tab.minY
            max: root.tab.maxY
            labelsVisible: false
            lineVisible: false
            gridLineColor: "#E0E0E0"
            tickType: ValueAxis.TicksDynamic
            tickAnchor: root.tab.minY
            tickInterval: root.tab.leftInterval
            minorGridVisible: false
        }

        MouseArea {
            objectName: "revenueChartArea"
            anchors.fill: parent
            hoverEnabled: true
            onDoubleClicked: mouse => {
                const p = mapToItem(null, mouse.x, mouse.y)
                root.tab.doubleTap(p.x, root.screenWidth)
            }
            onPressed: mouse => root.point(mouse.x, mouse.y)
            onPositionChanged: mouse => root.point(mouse.x, mouse.y)
            onExited: tip.items = []
        }
    }

    // The border around the plot.
    Rectangle {
        x: chart.x + root.plot.x
        y: chart.y + root.plot.y
        width: root.plot.width
        height: root.plot.height
        color: "transparent"
        border.width: 1
        border.color: "#E0E0E0"
    }

    Repeater {
        objectName: "revenueLeftLabels"
        model: root.tab.leftLabels
        delegate: MyText {
            required property var modelData
            visible: modelData.text !== ""
            x: chart.x + root.plot.x - width - 4
            y: root.yAt(modelData.value) - height / 2
            width: 40
            horizontalAlignment: Text.AlignRight
            text: modelData.text
            fontSize: 9
            lineHeightPx: 12
            maxLines: 1
            color: Theme.outline
        }
    }

    Repeater {
        objectName: "revenueBottomLabels"
        model: root.tab.bottomLabels
        delegate: MyText {
            required property var modelData
            visible: modelData.text !== ""
            x: root.xAt(modelData.value) - width / 2
            y: chart.y + root.plot.y + root.plot.height + 8
            width: 56
            horizontalAlignment: Text.AlignHCenter
            text: modelData.text
            fontSize: 9
            lineHeightPx: 12
            maxLines: 1
            color: Theme.outline
        }
    }

    // The amounts of the period under the pointer.
    Rectangle {
        id: tip
        objectName: "revenueTooltip"
        property var items: []
        property real atX: 0
        visible: items.length > 0
        z: 5
        x: Math.max(0, Math.min(root.width - width, atX - width / 2))
        y: 4
        width: Math.min(root.width, tipColumn.implicitWidth + 16)
        height: tipColumn.implicitHeight + 12
        radius: 6
        color: Qt.rgba(0.15, 0.18, 0.2, 0.92)
        Column {
            id: tipColumn
            x: 8
            y: 6
            spacing: 4
            Repeater {
                model: tip.items
                delegate: Row {
                    required property var modelData
                    spacing: 4
                    Text { text: "●"; color: modelData.color; font.pixelSize: 14; font.bold: true }
                    Text {
                        color: "white"
                        textFormat: Text.StyledText
                        font.pixelSize: 12
                        text: "<b>" + modelData.name + "<br>" + modelData.label + "</b><br>"
                              + "<font color='#E6FFFFFF' size='2'>" + modelData.amount + "</font>"
                    }
                }
            }
        }
    }

    function point(px, py) {
        const v = root.tab.minX + (px - root.plot.x) / Math.max(root.plot.width, 1) * root.spanX
        tip.atX = px
        tip.items = root.tab.tooltipAt(v)
    }

    // The lines follow the model: made again on every change of the report, grouping or zoom.
    // Series are drawn in the order they are made, so every area comes first and no later area
    // veils an earlier line.
    function rebuild() {
        chart.removeAllSeries()
        const lines = root.tab.series
        for (let i = 0; i < lines.length; ++i) {
            const line = lines[i]
            const c = line.color
            const area = chart.createSeries(ChartView.SeriesTypeArea, line.name + " area", axisX, axisY)
            if (area && area.upperSeries) {
                area.color = Qt.rgba(c.r, c.g, c.b, 0.2)
                area.borderWidth = 0
                area.borderColor = "transparent"
                for (let k = 0; k < line.points.length; ++k)
                    area.upperSeries.append(line.points[k].x, line.points[k].y)
            }
        }
        for (let i = 0; i < lines.length; ++i) {
            const line = lines[i]
            const c = line.color
            const curve = chart.createSeries(ChartView.SeriesTypeSpline, line.name, axisX, axisY)
            curve.color = c
            curve.width = 2.5
            const dots = chart.createSeries(ChartView.SeriesTypeScatter, line.name + " dots", axisX, axisY)
            dots.color = c
            dots.borderColor = "white"
            dots.borderWidth = 1
            dots.markerSize = 6
            dots.markerShape = ScatterSeries.MarkerShapeCircle
            for (let k = 0; k < line.points.length; ++k) {
                curve.append(line.points[k].x, line.points[k].y)
                dots.append(line.points[k].x, line.points[k].y)
            }
        }
        axisX.min = root.tab.minX
        axisX.max = root.tab.maxX
        axisY.min = root.tab.minY
        axisY.max = root.tab.maxY
    }

    Connections {
        target: root.tab
        function onChanged() { root.rebuild() }
    }
    Component.onCompleted: rebuild()
}
