import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering

// The kiosk's search field above the groups, with the offers under it once typing has paused.
Item {
    id: root

    required property MenuWidgetModel model

    TextField {
        id: field
        objectName: "menuSearchField"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: Lang.get("search", Lang.language)
        // The menu keeps the restaurant's light colours in both themes.
        color: "#00394D"
        placeholderTextColor: "#8000394D"
        leftPadding: 40
        rightPadding: 40
        text: root.model.searchText
        onTextEdited: root.model.searchText = text
        Keys.onReturnPressed: root.model.submitSearch()
        Keys.onEnterPressed: root.model.submitSearch()

        SvgIcon {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            source: Icons.search
            size: 20
        }
        MouseArea {
            objectName: "menuSearchClear"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: parent.height
            onClicked: if (!root.model.clearSearch()) field.focus = false
            SvgIcon {
                anchors.centerIn: parent
                source: Icons.close
                size: 20
            }
        }
    }

    Rectangle {
        objectName: "menuSearchOffers"
        visible: root.model.searchOpen && field.activeFocus
        anchors.top: field.bottom
        anchors.left: field.left
        anchors.right: field.right
        height: offers.implicitHeight + 8
        radius: 8
        color: Theme.onBackground
        border.color: "#22000000"

        Column {
            id: offers
            x: 4
            y: 4
            width: parent.width - 8
            Label {
                objectName: "menuSearchNone"
                visible: root.model.searchResults.length === 0
                padding: 12
                text: "Бүтээгдэхүүн олдсонгүй!"
            }
            Repeater {
                model: root.model.searchResults
                delegate: ItemDelegate {
                    id: offer
                    required property int index
                    required property var modelData
                    objectName: "menuSearchOffer"
                    width: offers.width
                    height: 48
                    onClicked: root.model.chooseSearchResult(offer.index)
                    contentItem: Row {
                        spacing: 12
                        Image {
                            width: 40
                            height: 40
                            visible: offer.modelData.imageUrl !== ""
                            source: offer.modelData.imageUrl
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: offer.modelData.name
                        }
                    }
                }
            }
        }
    }
}
