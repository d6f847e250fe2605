import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering
import Vurn.Restaurants

// The public restaurant list: the search field in the bar, the restaurants 20 a page with the
// loading row while a further page may come, the next page at the end of the scroll, and the
// menu of a tapped restaurant. MastersModel decides; this page lays it out.
Page {
    id: root
    objectName: "masters"

    readonly property alias model: masters

    MastersModel {
        id: masters
        onMenuRequested: branchId => root.openMenu(branchId)
    }

    function openMenu(branchId) {
        const stack = root.StackView.view
        if (stack)
            stack.push(menuPage, {branchId: branchId, showBackButton: true, isKiosk: true})
    }

    Component.onCompleted: masters.refresh()

    background: Rectangle { color: Theme.background }

    header: SearchAppBar {
        id: searchBar
        objectName: "mastersSearch"
        onChanged: text => masters.searchEdited(text)
        onCleared: {
            searchBar.text = ""
            masters.clearSearch()
            searchBar.field.forceActiveFocus()
        }
    }

    ListView {
        id: list
        objectName: "mastersList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 96
        spacing: 0
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        model: masters.rows

        onContentYChanged: masters.scrolled(contentY + topMargin, Math.max(0, contentHeight + topMargin + bottomMargin - height))

        delegate: DefaultTile {
            objectName: "masterRow"
            required property int index
            required property string nameText
            required property string hintText
            required property string logoUrlText
            required property string times
            width: list.width
            marginLeft: 16
            marginRight: 16
            leadingType: "networkImageFilled"
            image: logoUrlText
            title: nameText
            subTitle: hintText
            note: times
            noteFontSize: 12
            onTapped: masters.open(index)
        }

        header: MyText {
            objectName: "mastersError"
            width: list.width
            visible: masters.error !== ""
            height: visible ? implicitHeight : 0
            leftPadding: 16
            rightPadding: 16
            text: masters.error
            color: Theme.errorRed
            fontSize: 14
        }

        footer: Item {
            objectName: "mastersLoadingRow"
            width: list.width
            visible: masters.hasLoadingRow
            height: visible ? 26.5 : 0
            // A thin bar in the accent colour with a block running along it.
            Rectangle {
                id: bar
                objectName: "mastersLoadingBar"
                anchors.centerIn: parent
                visible: masters.loadingBarShown
                width: Math.min(root.width, root.height) / 2.2
                height: 4
                radius: 2
                color: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.3)
                clip: true
                Rectangle {
                    width: bar.width / 3
                    height: bar.height
                    radius: 2
                    color: Theme.secondary
                    NumberAnimation on x {
                        running: bar.visible
                        loops: Animation.Infinite
                        from: -bar.width / 3
                        to: bar.width
                        duration: 1200
                    }
                }
            }
        }
    }

    // Pulled down past the top: page 1 again. The spinner shows while a page is on its way,
    // but for a further page, which the loading row's bar shows at the end of the list.
    PullToRefresh {
        objectName: "mastersPull"
        flickable: list
        refreshing: masters.busy && !masters.atEnd
        onRefresh: masters.refresh()
    }

    // A tap on the list area hides the keyboard and, while searching, asks the next page.
    TapHandler {
        onTapped: {
            searchBar.field.focus = false
            masters.listTapped()
        }
    }

    Component {
        id: menuPage
        MenuWidget {}
    }
}
