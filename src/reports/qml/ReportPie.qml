import QtQuick
import QtQuick.Layouts
import QtCharts
import Vurn.Core
import Vurn.Ui

// A report pie with a centre hole and its legend beside it; the section under the pointer is
// larger. The sections and legend lines come from a view model (PieSection, LegendRow values).
Item {
    id: root

    property var sections: []
    property var legendRows: []
    // The share of the width the pie takes; the legend has the rest after the gap.
    property real pieShare: 3 / 5
    property real gap: 18
    property real titleSize: 10
    property real touchedTitleSize: 14
    signal touched(int index)

    RowLayout {
        anchors.fill: parent
        spacing: root.gap

        ChartView {
            id: chart
            objectName: root.objectName + "Chart"
            Layout.preferredWidth: (root.width - root.gap) * root.pieShare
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
                size: 0.95
                holeSize: 0.95 * 35 / 70
                onHovered: (slice, state) => {
                    for (let i = 0; i < series.count; ++i) {
                        if (series.at(i) === slice) {
                            root.touched(state ? i : -1)
                            return
                        }
                    }
                }
            }
        }

        ListView {
            objectName: root.objectName + "Legend"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            interactive: contentHeight > height
            model: root.legendRows
            delegate: Item {
                required property var modelData
                required property int index
                objectName: root.objectName + "Legend_" + index
                width: ListView.view.width
                height: Math.max(label.implicitHeight, 14) + 6
                Rectangle {
                    id: swatch
                    visible: modelData.text !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: modelData.touched ? 14 : 10
                    height: width
                    color: modelData.color
                    border.width: modelData.touched ? 1.5 : 0
                    border.color: Qt.rgba(0, 0, 0, 0.54)
                }
                MyText {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    x: 20
                    width: parent.width - 20
                    text: modelData.text
                    maxLines: 2
                    fontSize: modelData.touched ? 13 : 11
                    fontWeight: modelData.touched ? 700 : 400
                    lineHeightPx: modelData.touched ? 17 : 14
                }
            }
        }
    }

    function rebuild() {
        const list = root.sections
        if (series.count !== list.length) {
            series.clear()
            for (let i = 0; i < list.length; ++i)
                series.append("", 0)
        }
        for (let i = 0; i < list.length; ++i) {
            const s = list[i]
            const slice = series.at(i)
            slice.value = s.value
            slice.label = s.title
            slice.color = s.color
            slice.borderWidth = 2
            slice.borderColor = Theme.screenBackground
            slice.labelVisible = s.title !== ""
            slice.labelColor = "white"
            slice.labelPosition = PieSlice.LabelInsideHorizontal
            slice.labelFont = Qt.font({ bold: true, pixelSize: s.touched ? root.touchedTitleSize : root.titleSize })
            slice.explodeDistanceFactor = (70 - 60) / 60
            slice.exploded = s.touched
        }
    }

    onSectionsChanged: rebuild()
    Component.onCompleted: rebuild()
}
