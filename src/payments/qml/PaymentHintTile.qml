import QtQuick
import Vurn.Ui

// A label over its value: the summary card's tile. The value is bold 18 in the given colour.
Column {
    id: root

    property string label
    property string value
    property color valueColor: Theme.outline
    // Qt.AlignLeft (the start) or Qt.AlignRight (the end).
    property int alignment: Qt.AlignLeft

    spacing: 2

    MyText {
        anchors.left: root.alignment === Qt.AlignLeft ? parent.left : undefined
        anchors.right: root.alignment === Qt.AlignRight ? parent.right : undefined
        text: root.label
        fontWeight: 500
        fontSize: 14
    }
    MyText {
        objectName: "hintValue"
        anchors.left: root.alignment === Qt.AlignLeft ? parent.left : undefined
        anchors.right: root.alignment === Qt.AlignRight ? parent.right : undefined
        text: root.value
        fontSize: 18
        fontWeight: 700
        color: root.valueColor
    }
}
