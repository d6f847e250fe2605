import QtQuick
import Vurn.Ui
import Vurn.Core
import QtQuick.Controls.Material.impl as MaterialImpl

// A title bar whose title is a search field. The screen keeps the text; changed() reports every
// change and cleared() the clear button.
Rectangle {
    id: root

    property alias text: field.text
    property alias field: field
    property alias actions: actionsRow.data
    // null leaves the leading place empty.
    property Component backButton: Component { MyBackButton {} }
    property real borderRadius: 4
    property real elevation: 1
    property real inputLeftMargin: 0
    property real inputRightMargin: 8
    property real inputTopMargin: 0
    property real inputBottomMargin: 0
    property real leadingWidth: 56

    signal changed(string text)
    signal cleared()

    implicitHeight: 56
    implicitWidth: 360
    color: Theme.onBackground
    layer.enabled: elevation > 0
    layer.effect: MaterialImpl.ElevationEffect { elevation: root.elevation }

    Loader {
        id: leading
        objectName: "searchLeading"
        width: root.backButton ? root.leadingWidth : 0
        height: parent.height
        active: root.backButton !== null
        sourceComponent: root.backButton
    }

    Row {
        id: actionsRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }

    Item {
        id: titleBox
        x: leading.width + 8 + root.inputLeftMargin
        width: root.width - x - actionsRow.width - 8 - root.inputRightMargin
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: (root.inputTopMargin - root.inputBottomMargin) / 2

        MyTextField {
            id: field
            objectName: "searchField"
            anchors.fill: parent
            hintText: Lang.get("search", Lang.language)
            action: Qt.EnterKeySearch
            capitalization: Qt.ImhNoAutoUppercase
            maxLength: 100
            contentLeftPadding: 24
            contentRightPadding: 24
            contentTopPadding: 8
            contentBottomPadding: 8
            labelFontSize: 14
            cursorWidth: 1
            borderRadius: root.borderRadius
            prefixIcon: Component {
                SvgIcon { source: Icons.search; size: 24 }
            }
            suffixIcon: field.text !== "" ? clearButton : null
            onChanged: text => root.changed(text)
        }
    }

    Component {
        id: clearButton
        MyIconButton {
            objectName: "searchClear"
            icon.source: Icons.closeCircle
            icon.width: 24
            iconPadding: 8
            backgroundColor: Theme.background
            borderRadius: root.borderRadius
            onTapped: root.cleared()
        }
    }
}
