import QtQuick
import Vurn.Ui
import QtQuick.Layouts

// A titled group of rows; with `collapsible` set it is one section that opens and closes,
// reporting each new state through expansionChanged(open). An empty title hides the plain
// header; a collapsible group with an empty title shows nothing.
Column {
    id: root

    property string title
    property bool upperCaseTitle: true
    default property alias children: content.data
    property real titleFontSize: 12
    property real titleLineHeight: 16
    property int titleFontWeight: 500
    property bool collapsible: false
    property string leadingIcon
    property bool showLeadingIcon: false
    property bool initiallyExpanded: true
    property bool expanded: initiallyExpanded
    property real borderRadius: 8

    signal expansionChanged(bool open)

    visible: !(collapsible && title === "")
    spacing: 0

    MyText {
        objectName: "groupTitle"
        visible: !root.collapsible && root.title !== ""
        leftPadding: 24
        rightPadding: 18
        bottomPadding: 8
        width: root.width
        text: root.upperCaseTitle ? root.title.toUpperCase() : root.title
        fontWeight: root.titleFontWeight
        fontSize: root.titleFontSize
        lineHeightPx: root.titleLineHeight
        color: Theme.outlineVariant
    }

    Rectangle {
        objectName: "groupSectionHeader"
        visible: root.collapsible
        width: root.width
        height: header.implicitHeight + 16
        radius: root.expanded ? 8 : root.borderRadius
        color: root.expanded ? "transparent" : Theme.onBackground
        RowLayout {
            id: header
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            spacing: 12
            Item {
                visible: root.showLeadingIcon
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                SvgIcon { anchors.centerIn: parent; size: 20; source: root.leadingIcon }
            }
            MyText {
                Layout.fillWidth: true
                text: root.title
                fontWeight: 400
                fontSize: root.titleFontSize
                lineHeightPx: root.titleLineHeight
            }
            SvgIcon {
                size: 22
                source: root.expanded ? Icons.chevronUp : Icons.chevronDown
            }
        }
        MouseArea {
            objectName: "groupToggle"
            anchors.fill: parent
            onClicked: {
                root.expanded = !root.expanded
                root.expansionChanged(root.expanded)
            }
        }
    }

    Column {
        id: content
        objectName: "groupContent"
        visible: !root.collapsible || root.expanded
        width: root.width
        clip: true
    }
}
