import QtQuick
import Vurn.Ui
import QtQuick.Controls.Material.impl as MaterialImpl

// The title bar of a page: a back button (or an empty 18 wide place), the title with an
// optional second line, and actions at the right end.
Rectangle {
    id: root

    property string title
    property string subTitle
    // Items shown at the right end.
    property alias actions: actionsRow.data
    property Component backButton: Component { MyBackButton {} }
    property bool showBackButton: true
    property color backgroundColor: Theme.onBackground
    property bool centerTitle: true
    property real elevation: 0

    readonly property real leadingWidth: showBackButton ? 56 : 18

    implicitHeight: 56
    implicitWidth: 360
    color: backgroundColor
    layer.enabled: elevation > 0
    layer.effect: MaterialImpl.ElevationEffect { elevation: root.elevation }

    Loader {
        id: leading
        objectName: "appBarLeading"
        x: 0
        width: root.leadingWidth
        height: parent.height
        active: root.showBackButton && root.backButton !== null
        sourceComponent: root.backButton
    }

    Row {
        id: actionsRow
        objectName: "appBarActions"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }

    Column {
        id: titleColumn
        objectName: "appBarTitle"
        anchors.verticalCenter: parent.verticalCenter
        readonly property real room: root.width - root.leadingWidth - actionsRow.width
        // Centred on the whole bar when there is room; otherwise between the two ends.
        width: Math.min(implicitWidth, room)
        x: root.centerTitle ? Math.max(root.leadingWidth, Math.min((root.width - width) / 2, root.width - actionsRow.width - width))
                            : root.leadingWidth

        MyText {
            objectName: "appBarTitleText"
            width: Math.min(implicitWidth, titleColumn.room)
            text: root.title
            fontWeight: 700
            fontSize: 16
            lineHeightPx: 24
            maxLines: 1
            wrapMode: Text.NoWrap
        }
        MyText {
            objectName: "appBarSubTitle"
            visible: root.subTitle !== ""
            width: Math.min(implicitWidth, titleColumn.room)
            text: root.subTitle
            fontWeight: 400
            fontSize: 12
            lineHeightPx: 16
            maxLines: 1
            wrapMode: Text.NoWrap
        }
    }
}
