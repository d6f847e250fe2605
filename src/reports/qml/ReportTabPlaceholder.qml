import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Reports

// A report tab whose page is still being prepared: its title and a note, on a page that can be
// pulled like the others.
Item {
    id: root

    property string title
    property ReportWidgetModel model: null
    property int tab: -1

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: height
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 560)
            spacing: 12
            MyText {
                objectName: "placeholderTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.title
                fontSize: 22
                fontWeight: 700
                lineHeightPx: 28
            }
            MyText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Lang.get("screen_in_preparation", Lang.language)
            }
        }
    }

    PullToRefresh {
        flickable: flick
        onRefresh: if (root.model) root.model.refresh(root.tab)
    }
}
