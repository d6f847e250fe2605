import QtQuick
import Vurn.Ui

// The program's logo block: the logo, the maker's word and a line of text.
Item {
    id: root

    property real spacing: 0
    property string text

    readonly property real logoSize: KitMetrics.dynamicSize1(Window.width, Window.height, 70)
    readonly property real lineSize: KitMetrics.dynamicSize1(Window.width, Window.height, 18)

    implicitWidth: column.implicitWidth + 2 * spacing
    implicitHeight: column.implicitHeight + 2 * spacing

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 0

        SvgIcon {
            objectName: "logoWithNamedLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: Icons.logo
            size: root.logoSize
        }
        Item { width: 1; height: 8 }
        MyText {
            objectName: "makerWord"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "vurn"
            fontWeight: 300
            fontSize: root.logoSize
            lineHeightPx: root.logoSize
            letterSpacing: 0.75
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
        }
        MyText {
            objectName: "logoLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            fontWeight: 500
            fontSize: root.lineSize
            lineHeightPx: root.lineSize
            letterSpacing: 0.75
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
        }
    }
}
