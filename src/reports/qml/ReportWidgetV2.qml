import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// The owner's report screen: the app bar with the filter, four tabs, the period header with its
// buttons, and a pager of the four tab pages. ReportWidgetModel holds the state and the roads.
Page {
    id: root
    objectName: "reportWidgetV2"

    // Shown as a pushed page with a back button; the home shell's tab leaves it false.
    property bool showBackButton: false
    // The room the home shell's floating tab bar covers at the bottom: every page's scrolling
    // content ends that much higher.
    property real bottomReserve: 0
    property ReportWidgetModel model: ReportWidgetModel {}

    readonly property var tabKeys: ["dashboard", "revenue", "category", "product"]

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        title: Lang.get("report_and_analyze", Lang.language).toUpperCase()
        showBackButton: root.showBackButton
        actions: MyIconButton {
            objectName: "reportFilterButton"
            icon.source: Icons.filter
            onTapped: root.model.openFilter()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            objectName: "reportTabs"
            Layout.fillWidth: true
            Repeater {
                model: root.tabKeys
                delegate: TabBarItem {
                    required property string modelData
                    required property int index
                    objectName: "reportTab_" + index
                    itemWidth: root.width / 4
                    title: Lang.get(modelData, Lang.language).toUpperCase()
                    selected: root.model.selectedTab === index
                    onTapped: root.model.changeTab(index, true)
                }
            }
        }

        RowLayout {
            objectName: "periodRow"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 0
            MyIconButton {
                objectName: "rangeButton"
                icon.source: Icons.calendar
                iconPadding: 10
                onTapped: root.model.pickRange()
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: Theme.outlineVariant
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 8
                    MyText {
                        objectName: "periodStart"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        fontSize: 14
                        lineHeightPx: 20
                        maxLines: 1
                        text: root.model.startText !== "" ? root.model.startText : Lang.get("start_date", Lang.language)
                    }
                    MyText { text: ">"; fontSize: 14; lineHeightPx: 20 }
                    MyText {
                        objectName: "periodEnd"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        fontSize: 14
                        lineHeightPx: 20
                        maxLines: 1
                        text: root.model.endText !== "" ? root.model.endText : Lang.get("end_date", Lang.language)
                    }
                }
            }
            MyIconButton {
                objectName: "timeButton"
                icon.source: Icons.asset("clock")
                iconPadding: 10
                isActive: root.model.timeOfDayOffered
                onTapped: root.model.chooseTimeOfDay()
            }
        }

        RowLayout {
            objectName: "buttonRow"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            spacing: 12
            ReportRangeButton {
                objectName: "presetButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Lang.get(root.model.presetKey, Lang.language)
                selected: root.model.presetSelected
                onTapped: root.model.choosePreset()
            }
            ReportRangeButton {
                objectName: "groupingButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: root.model.groupingShown
                label: Lang.get(root.model.groupingKey, Lang.language)
                selected: root.model.groupingSelected
                onTapped: root.model.chooseGrouping()
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: !root.model.groupingShown
            }
        }

        ListView {
            id: pager
            objectName: "reportPager"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Every page stays made, so a tab keeps its place.
            cacheBuffer: width * 4
            currentIndex: 0
            model: 4
            delegate: Loader {
                required property int index
                width: pager.width
                height: pager.height
                sourceComponent: [dashboardPage, revenuePage, categoryPage, productPage][index]
            }
            onCurrentIndexChanged: root.model.changeTab(currentIndex, false)
        }
    }

    Component {
        id: dashboardPage
        DashboardPage { model: root.model; bottomReserve: root.bottomReserve }
    }
    Component {
        id: revenuePage
        RevenuePage { model: root.model; screenWidth: root.width; bottomReserve: root.bottomReserve }
    }
    Component {
        id: categoryPage
        CategoryPage { model: root.model; bottomReserve: root.bottomReserve }
    }
    Component {
        id: productPage
        ProductPage { model: root.model; bottomReserve: root.bottomReserve }
    }

    SnackBar {
        id: snack
        objectName: "reportSnack"
    }

    Connections {
        target: root.model
        function onPageJumpRequested(index) {
            pager.currentIndex = index
            pager.positionViewAtIndex(index, ListView.Beginning)
        }
        function onSnackRequested(text) { snack.show(text, 3000) }
    }

    Component.onCompleted: root.model.start()
}
