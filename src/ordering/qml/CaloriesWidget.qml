import QtQuick
import Vurn.Ui
import Vurn.Ordering

// The calories badge: a flame and the calories in bold red on the given ground; nothing for 0.
Rectangle {
    id: root

    property int calories: 0
    property real margin: 0
    property color background: Qt.rgba(0.8, 0.8, 0.8, 0.32)

    visible: calories > 0
    implicitWidth: visible ? row.implicitWidth + 8 : 0
    implicitHeight: visible ? 18 : 0
    radius: 4
    color: background

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        SvgIcon {
            anchors.verticalCenter: parent.verticalCenter
            size: 12
            source: "qrc:/icons/calories.svg"
            color: "#D10606"
        }
        MyText {
            objectName: "caloriesText"
            anchors.verticalCenter: parent.verticalCenter
            text: ProductRules.count(root.calories)
            fontSize: 10
            fontWeight: Font.Bold
            letterSpacing: -0.24
            lineHeightPx: 12
            maxLines: 1
            wrapMode: Text.NoWrap
            color: "#D10606"
        }
    }
}
