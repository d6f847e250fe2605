import QtQuick
import Vurn.Ui
import QtQuick.Layouts

// The header of a sheet: the drag handle and, unless showTitle is off, a row of the leading
// control, the upper-cased title (with an optional subtitle) and the trailing control. In kiosk
// mode the texts are drawn 1.1 times larger, 1.4 times on a portrait window wider than 800.
Column {
    id: root
    objectName: "modalAppBar"

    property string title
    property Component leading: null
    property real leadingPadding: 0
    property bool showTitle: true
    property string subTitle
    property real titleLeftPadding: 16
    property real titleRightPadding: 16
    property real titleTopPadding: 0
    property real titleBottomPadding: 0
    property Component trailing: null
    property real trailingPadding: 0
    readonly property real scale: SheetMetrics.currentAppBarScale(Window.width, Window.height)

    width: parent ? parent.width : Window.width

    ModalHeader {
        width: root.width
    }

    Item {
        visible: root.showTitle
        width: root.width
        height: titleRow.implicitHeight + 16

        RowLayout {
            id: titleRow
            x: 0
            y: 8
            width: parent.width
            spacing: 0

            Loader {
                Layout.margins: root.leadingPadding
                sourceComponent: root.leading
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: root.titleLeftPadding
                Layout.rightMargin: root.titleRightPadding
                Layout.topMargin: root.titleTopPadding
                Layout.bottomMargin: root.titleBottomPadding
                spacing: 0
                MyText {
                    objectName: "modalTitle"
                    Layout.fillWidth: true
                    text: root.title.toUpperCase()
                    fontWeight: 700
                    fontSize: 16 * root.scale
                    letterSpacing: 0.15
                    lineHeightPx: 24
                    horizontalAlignment: root.subTitle !== "" ? Text.AlignHCenter : Text.AlignHCenter
                }
                MyText {
                    objectName: "modalSubTitle"
                    visible: root.subTitle !== ""
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: 4 * root.scale
                    Layout.bottomMargin: 4 * root.scale
                    text: root.subTitle
                    fontWeight: 400
                    fontSize: 12 * root.scale
                    letterSpacing: 0
                    lineHeightPx: 16
                    maxLines: 4
                    color: Theme.outlineVariant
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            Loader {
                Layout.margins: root.trailingPadding
                sourceComponent: root.trailing
            }
        }
    }
}
