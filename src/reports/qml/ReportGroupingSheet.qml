import QtQuick
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui

// The grouping sheet: by day, by month, by year, with the radio mark on the current grouping;
// a tap closes it with the row's value.
BottomSheet {
    id: root
    objectName: "reportGroupingSheet"

    property int current: -1

    contentItem: Column {
        bottomPadding: 32
        ModalHeader { width: parent.width }
        Repeater {
            model: [{ key: "by_day", icon: "calendar" }, { key: "by_month", icon: "calendar" },
                    { key: "by_year", icon: "chart" }]
            delegate: DefaultTile {
                required property var modelData
                required property int index
                objectName: "groupingRow_" + index
                width: parent.width
                marginLeft: 16
                marginRight: 16
                leadingType: "icon"
                leadingIcon: Icons.asset(modelData.icon)
                leadingSize: 48
                title: Lang.get(modelData.key, Lang.language)
                trailingWidth: 40
                trailing: Component { RadioIcon { isSelected: root.current === index } }
                onTapped: root.finish(String(index))
            }
        }
    }
}
