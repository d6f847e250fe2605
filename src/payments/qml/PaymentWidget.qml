import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Ordering
import Vurn.Payments

// The payment screen of one order: layout and bindings over PaymentWidgetModel, which creates
// or reloads the order, runs the roads of the payment methods and decides how the screen is left.
Page {
    id: root
    objectName: "paymentWidget"

    // The branch of the order and whether the order is a table-service order opened from the
    // manager's order detail.
    property var branch
    property bool isVip: false
    // The answer the screen closes with ("refresh", or "" for none).
    property string result: ""
    readonly property PaymentWidgetModel vm: pwm

    signal closed(string result)

    StackView.onRemoved: root.closed(root.result)

    PaymentWidgetModel {
        id: pwm
        branch: root.branch
        isVip: root.isVip
        onCloseRequested: answer => {
            root.result = answer
            const stack = root.StackView.view
            if (stack && stack.currentItem === root)
                stack.pop()
        }
    }
    Component.onCompleted: Qt.callLater(pwm.start)

    // The system back action runs the same rule as the close action.
    focus: true
    Keys.onBackPressed: event => { event.accepted = true; pwm.tapBack() }
    Keys.onEscapePressed: event => { event.accepted = true; pwm.tapBack() }

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "paymentAppBar"
        title: pwm.title
        subTitle: pwm.subtitle
        showBackButton: pwm.readerButton
        backButton: Component {
            MyIconButton {
                objectName: "readerButton"
                icon.source: Icons.card
                icon.color: pwm.readerConnected ? "#2E7D32" : Theme.error
                onTapped: pwm.cancelCardRead()
            }
        }
        actions: [
            MyIconButton {
                objectName: "reissueButton"
                visible: pwm.canReissueEbarimt
                icon.source: Icons.refresh
                onTapped: pwm.reissueEbarimt()
            },
            MyIconButton {
                objectName: "printButton"
                visible: pwm.paid
                icon.source: Icons.receipt
                onTapped: pwm.print()
            },
            MyIconButton {
                objectName: "closeButton"
                icon.source: Icons.close
                onTapped: pwm.tapBack()
            }
        ]
    }

    // The main view: tiles, summary, mode switch and the method grid.
    Flickable {
        id: mainView
        objectName: "paymentMain"
        anchors.fill: parent
        visible: pwm.hasLines && !pwm.paid
        contentHeight: mainColumn.implicitHeight + 96
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -80) pwm.refresh()

        ColumnLayout {
            id: mainColumn
            width: Math.min(mainView.width - 32, 720)
            x: (mainView.width - width) / 2
            y: 16
            spacing: 12

            Rectangle {
                objectName: "pagerTile"
                visible: pwm.pagerTile
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 8
                color: Theme.onBackground
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    MyText { text: pwm.pagerLabel; fontWeight: 600; Layout.fillWidth: true }
                    MyText { objectName: "pagerNumber"; text: pwm.tableNo; fontWeight: 700; fontSize: 18 }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: pwm.pagerTappable
                    onClicked: pwm.tapPager()
                }
            }

            Repeater {
                model: root.vm.einvoiceTile ? 2 : 1
                delegate: Rectangle {
                    required property int index
                    objectName: index === 0 ? "ebarimtTile" : "einvoiceTile"
                    Layout.fillWidth: true
                    implicitHeight: 64
                    radius: 8
                    color: Theme.onBackground
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        Column {
                            Layout.fillWidth: true
                            MyText {
                                text: index === 0 ? Lang.get("ebarimtType", Lang.language) : "И нэхэмжлэх"
                                fontWeight: 600
                            }
                            MyText {
                                visible: text.length > 0
                                text: root.vm.ebarimtSubtitle
                                fontSize: 13
                            }
                        }
                        MyText { text: root.vm.ebarimtTypeName; fontWeight: 700 }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.vm.tapEbarimt()
                    }
                }
            }

            Rectangle {
                objectName: "summaryCard"
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight + 32
                radius: 12
                color: Theme.onBackground
                ColumnLayout {
                    id: summary
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 10
                    Repeater {
                        model: root.vm.summaryRows
                        delegate: Item {
                            required property var modelData
                            Layout.fillWidth: true
                            implicitHeight: Math.max(left.implicitHeight, right.implicitHeight) + (modelData.underline ? 8 : 0)
                            PaymentHintTile {
                                id: left
                                anchors.left: parent.left
                                label: modelData.leftLabel
                                value: modelData.leftValue
                            }
                            PaymentHintTile {
                                id: right
                                anchors.right: parent.right
                                alignment: Qt.AlignRight
                                label: modelData.rightLabel
                                value: modelData.rightValue
                                valueColor: modelData.red ? Theme.error : Theme.outline
                            }
                            Rectangle {
                                visible: modelData.underline
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: Theme.outlineVariant
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "modeSwitch"
                visible: pwm.modeSwitch
                Layout.fillWidth: true
                implicitHeight: 44
                radius: 10
                color: Theme.onBackground
                Row {
                    anchors.fill: parent
                    anchors.margins: 4
                    Repeater {
                        model: ["fullPay", "installMentsPay"]
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            objectName: "mode_" + index
                            width: parent.width / 2
                            height: parent.height
                            radius: 8
                            color: root.vm.paymentMode === index ? Theme.orange : "transparent"
                            MyText {
                                anchors.centerIn: parent
                                text: Lang.get(modelData, Lang.language).toUpperCase()
                                fontWeight: 700
                                color: root.vm.paymentMode === index ? "white" : Theme.outline
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.vm.choosePaymentMode(index)
                            }
                        }
                    }
                }
            }

            GridLayout {
                objectName: "methodGrid"
                Layout.fillWidth: true
                columns: 3
                rowSpacing: 8
                columnSpacing: 8
                Repeater {
                    model: root.vm.methods
                    delegate: PaymentMethodListTile {
                        required property var modelData
                        required property int index
                        objectName: "method_" + modelData.paymentType
                        method: modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: (mainColumn.width - 16) / 3
                        opacity: root.vm.handling ? 0.6 : 1
                        onTapped: root.vm.tapMethod(index)
                    }
                }
            }
        }
    }

    PayButton {
        objectName: "paymentCheckButton"
        visible: mainView.visible
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, 480)
        color: Theme.orange
        title: Lang.get("payment_check", Lang.language)
        onTapped: pwm.check()
    }

    // The paid view: the number to call, the e-receipt and a new order.
    Item {
        id: paidView
        objectName: "paidView"
        anchors.fill: parent
        visible: pwm.hasLines && pwm.paid

        SvgIcon {
            anchors.centerIn: parent
            source: Icons.logo
            size: Math.min(parent.width, 720) * 0.9
            color: Theme.outline
            opacity: 0.08
        }

        // The number beside the e-receipt on a page wider than high, above it otherwise; all of
        // it above the new-order button, scrolled when the page is too low even so.
        Flickable {
            id: paidScroller
            objectName: "paidScroller"
            anchors.fill: parent
            anchors.bottomMargin: newOrder.height + 2 * 16
            contentHeight: paidColumn.implicitHeight + 32
            clip: true
            readonly property bool sideBySide: paidView.width > paidView.height
            GridLayout {
                id: paidColumn
                columns: paidScroller.sideBySide ? 2 : 1
                width: Math.min(paidView.width - 32, paidScroller.sideBySide ? 1100 : 720)
                x: (paidView.width - width) / 2
                y: 16
                columnSpacing: 32
                rowSpacing: 12
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter
                    Layout.fillWidth: true
                    spacing: 12
                    MyText {
                        Layout.alignment: Qt.AlignHCenter
                        text: Lang.get("your_order_number", Lang.language).toUpperCase()
                        fontWeight: 700
                        fontSize: 20
                    }
                    MyText {
                        objectName: "callNumber"
                        Layout.alignment: Qt.AlignHCenter
                        text: pwm.callNumber
                        fontSize: Math.min(220, paidView.height / 4)
                        fontWeight: 900
                        lineHeightPx: fontSize * 1.1
                    }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter
                    Layout.fillWidth: true
                    spacing: 12
                    MyText {
                        visible: pwm.receiptKind === "citizen"
                        Layout.alignment: Qt.AlignHCenter
                        text: Lang.get("ebarimt_info", Lang.language).toUpperCase()
                        fontWeight: 700
                    }
                    Rectangle {
                        visible: pwm.receiptKind === "citizen"
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 256
                        implicitHeight: 256
                        color: "white"
                        QrCode {
                            objectName: "receiptQr"
                            anchors.centerIn: parent
                            width: 240
                            height: 240
                            text: pwm.receiptQr
                            color: "black"
                        }
                    }
                    AnimatedButton {
                        objectName: "approvalButton"
                        visible: pwm.receiptKind === "citizen"
                        Layout.alignment: Qt.AlignHCenter
                        onTapped: pwm.openApproval()
                    }
                    MyText {
                        objectName: "receiptText"
                        Layout.fillWidth: true
                        text: pwm.receiptText
                        fontSize: pwm.receiptKind === "" ? 13 : 16
                        fontWeight: 600
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }

        PayButton {
            id: newOrder
            objectName: "newOrderButton"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: 16
            width: Math.min(parent.width - 32, 480)
            color: "#F4841A"
            title: Lang.get("new_order", Lang.language)
            onTapped: pwm.newOrder()
        }
    }
}
