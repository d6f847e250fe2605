import QtQuick
import Vurn.Ui
import Vurn.Ordering

// A product's name followed on the same line, as far as it fits, by "(" + subtitle + ")".
Item {
    id: root

    property string name
    property string subTitle
    property real nameSize: 16
    property real subSize: nameSize * 0.8
    property int nameWeight: Font.Bold
    property color color: ProductRules.defaultTextColor

    implicitHeight: Math.max(nameText.implicitHeight, subText.implicitHeight)
    implicitWidth: nameText.implicitWidth + (subText.text !== "" ? subText.implicitWidth + 4 : 0)

    MyText {
        id: nameText
        objectName: "productName"
        width: Math.min(implicitWidth, root.width)
        anchors.baseline: parent.top
        anchors.baselineOffset: root.nameSize * 1.1
        text: root.name
        fontSize: root.nameSize
        lineHeightPx: root.nameSize * 1.3
        fontWeight: root.nameWeight
        maxLines: 1
        wrapMode: Text.NoWrap
        color: root.color
    }
    MyText {
        id: subText
        objectName: "productSubtitle"
        x: nameText.width + 4
        width: Math.max(0, root.width - x)
        anchors.baseline: nameText.baseline
        visible: text !== "" && width > 12
        text: ProductRules.withSubtitle(root.subTitle)
        fontSize: root.subSize
        lineHeightPx: root.subSize * 1.3
        fontWeight: Font.Normal
        maxLines: 1
        wrapMode: Text.NoWrap
        color: root.color
    }
}
