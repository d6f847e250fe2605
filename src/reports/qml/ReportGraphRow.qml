import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// A report tab's "graph" title with the button that shows or hides its chart.
RowLayout {
    id: root

    property bool chartShown: false
    signal toggled()

    x: 16
    width: parent ? parent.width - 32 : 0
    spacing: 8

    MyText {
        Layout.fillWidth: true
        text: Lang.get("graph", Lang.language)
        fontWeight: 500
        maxLines: 1
    }
    MyIconButton {
        objectName: root.objectName + "Toggle"
        icon.source: root.chartShown ? Icons.chevronUp : Icons.chart
        icon.color: root.chartShown ? Theme.orange : Theme.outline
        iconPadding: 8
        onTapped: root.toggled()
    }
}
