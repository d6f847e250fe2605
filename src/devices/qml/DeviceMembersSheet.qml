import QtQuick
import Vurn.Ui
import Vurn.Core
import Vurn.Devices

// The role sheet: one row per branch role of this installation with the radio mark on the role
// of the current mode. A tap on another role asks before switching the program's mode. The sheet
// follows the device hub while open and closes itself when no role is left.
ListSheet {
    id: root
    objectName: "deviceMembersSheet"

    RoleSheetModel {
        id: roles
        onSwitched: root.finish("")
        onEmptyChanged: if (empty) root.finish("")
        Component.onCompleted: if (empty) root.finish("")
    }

    title: Lang.get("switch_system_mode", Lang.language)
    fullWidth: true
    rowHeight: 64
    rowsCount: roles.rows.count
    top: 76
    cap: 0.95
    sideMargin: SheetMetrics.listSideMargin(root.windowWidth)
    model: roles.rows

    delegate: DefaultTile {
        id: row
        required title
        required property string icon
        required property bool active
        required property int index
        objectName: "roleRow_" + index
        width: ListView.view.width
        tileWidth: SheetMetrics.roleRowWidth(root.windowWidth)
        leadingType: "icon"
        leadingIcon: Icons.asset(row.icon)
        trailingWidth: 24
        trailing: Component { RadioIcon { isSelected: row.active } }
        onTapped: roles.choose(index)
    }
}
