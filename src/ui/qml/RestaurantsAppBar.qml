import QtQuick
import Vurn.Ui

// A title bar with a restaurant's logo and its name, which can be tapped.
Rectangle {
    id: root

    property alias actions: actionsRow.data
    property Component logo: Component { LogoWidget {} }
    property string name
    property real titleWidth: 240
    property Component backButton: Component { MyBackButton {} }
    property color backgroundColor: Theme.onBackground
    // The name is tappable (nameTapped()) when true.
    property bool nameTappable: false
    property bool showBackButton: false
    property string subTitle

    signal nameTapped()

    readonly property real leadingWidth: showBackButton ? 56 : 18

    implicitHeight: 56
    implicitWidth: 360
    color: backgroundColor

    Loader {
        width: root.leadingWidth
        height: parent.height
        active: root.showBackButton
        sourceComponent: root.backButton
    }

    Row {
        id: actionsRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }

    Row {
        x: root.leadingWidth
        width: root.titleWidth
        height: parent.height
        spacing: 12

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.logo
        }

        Item {
            width: Math.max(0, root.titleWidth - 60)
            height: parent.height

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width

                MyText {
                    objectName: "restaurantName"
                    width: parent.width
                    text: root.name
                    fontWeight: 700
                    fontSize: 16
                    lineHeightPx: 16
                    maxLines: 1
                    wrapMode: Text.NoWrap

                    TapHandler {
                        enabled: root.nameTappable
                        onTapped: root.nameTapped()
                    }
                }
                MyText {
                    visible: root.subTitle !== ""
                    width: parent.width
                    text: root.subTitle
                    fontWeight: 400
                    fontSize: 12
                    letterSpacing: 1
                    lineHeightPx: 13.2
                    maxLines: 1
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
}
