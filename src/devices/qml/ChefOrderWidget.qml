import QtQuick
import QtQuick.Controls
import Vurn.Ui
import Vurn.Devices

// One order card of the kitchen grid: the header (where the order goes, its numbers, its time
// and the waiting time) and one row per line. ChefOrderCard decides and acts; this file lays out.
Rectangle {
    id: root
    objectName: "chefOrderWidget"

    property alias cardOrder: card.order
    property alias status: card.status
    property alias speaker: card.speaker
    readonly property alias card: card
    signal refreshRequested()

    color: "transparent"

    ChefOrderCard {
        id: card
        onRefreshRequested: root.refreshRequested()
    }

    Column {
        width: parent.width

        Rectangle {
            id: header
            objectName: "chefOrderHeader"
            width: parent.width
            height: 90
            color: Theme.onBackground
            border.width: 1
            border.color: Theme.primaryContainer
            radius: 4

            TapHandler {
                onTapped: card.tapHeader()
                onLongPressed: card.longPressHeader()
            }

            Rectangle {
                objectName: "chefOrderTypeBar"
                x: 0
                y: 8
                width: 2
                height: 50
                color: card.typeColor !== "" ? card.typeColor : Theme.outline
            }
            // Left of the action icon: the place on one line (a long one shrinks, then ends in
            // an ellipsis) over the numbers.
            Column {
                x: 10
                y: 6
                width: Math.max(0, callOut.x - 4 - x)
                MyText {
                    id: placeLabel
                    objectName: "chefOrderLocated"
                    visible: text !== ""
                    width: parent.width
                    text: card.located
                    fontSize: 22
                    fontWeight: 700
                    lineHeightPx: 28
                    maxLines: 1
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 14
                    color: card.placeColor !== "" ? card.placeColor : Theme.outline
                }
                MyText {
                    objectName: "chefOrderNumber"
                    width: parent.width
                    text: card.numberLine
                    fontSize: 16
                    fontWeight: 700
                    lineHeightPx: 22
                    maxLines: 1
                    wrapMode: Text.NoWrap
                }
            }
            Item {
                x: 20
                y: 62
                width: parent.width - 30
                height: 24
                MyText {
                    objectName: "chefOrderPickupLabel"
                    visible: card.pickupLabel !== "" || card.deliveryLabel !== ""
                    text: card.pickupLabel !== "" ? card.pickupLabel : card.deliveryLabel
                    color: card.pickupLabel !== "" ? "#F4841A" : "#00C5A8"
                    fontSize: 16
                }
                MyText {
                    anchors.right: parent.right
                    visible: card.pickupTime !== ""
                    text: card.pickupTime
                    color: "#F4841A"
                    fontSize: 16
                }
            }
            MyIconButton {
                id: callOut
                objectName: card.isDelivery ? "chefOrderAddress" : "chefOrderCallOut"
                // 160 from the left (240 in a narrow window), moved right of a long place label
                // but never into the time at the right.
                x: Math.max(10, Math.min(Math.max((root.Window.window ? root.Window.window.width : 1000) > 600 ? 160 : 240,
                                                  placeLabel.implicitWidth + 18),
                                         times.x - 4 - width))
                y: 6
                iconPadding: 4
                icon.width: 34
                icon.source: card.isDelivery ? "qrc:/icons/location.svg" : "qrc:/icons/volume.svg"
                onTapped: card.isDelivery ? card.openAddress() : card.callToMember()
            }
            Column {
                id: times
                objectName: "chefOrderTimes"
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 8
                MyText {
                    anchors.right: parent.right
                    objectName: "chefOrderTime"
                    text: card.timeText
                    fontSize: 20
                    fontWeight: 500
                    color: "#F4841A"
                }
                MyText {
                    anchors.right: parent.right
                    objectName: "chefOrderWait"
                    text: card.waitText
                    fontSize: 16
                    fontWeight: 500
                }
            }
        }

        Repeater {
            model: card.lines
            delegate: Rectangle {
                id: line
                objectName: "chefOrderLine_" + index
                required property var modelData
                required property int index
                width: root.width
                height: 58
                color: Theme.onBackground
                // Left, right and bottom border.
                Rectangle { width: 1; height: parent.height; color: Theme.primaryContainer }
                Rectangle { x: parent.width - 1; width: 1; height: parent.height; color: Theme.primaryContainer }
                Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: Theme.primaryContainer }

                TapHandler {
                    onTapped: card.tapLine(line.index)
                    onLongPressed: card.longPressLine(line.index)
                }

                Rectangle {
                    objectName: "chefOrderBadge"
                    x: 4
                    y: 4
                    width: 50
                    height: 50
                    radius: 4
                    color: line.modelData.badgeColor
                    Text {
                        anchors.centerIn: parent
                        text: line.modelData.qtyText
                        color: "white"
                        font.bold: true
                        font.pixelSize: 30
                        fontSizeMode: Text.HorizontalFit
                        width: parent.width - 4
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
                MyText {
                    x: 62
                    y: 4
                    width: root.width - 120
                    height: 50
                    verticalAlignment: Text.AlignVCenter
                    text: line.modelData.name
                    fontSize: 16
                    fontWeight: 500
                    maxLines: 2
                    wrapMode: Text.Wrap
                    opacity: line.modelData.tappable ? 1 : 0.6
                }
                Image {
                    x: parent.width - 54
                    y: 4
                    width: 50
                    height: 50
                    visible: line.modelData.imageUrl !== ""
                    source: line.modelData.imageUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
            }
        }
    }
}
