import QtQuick
import QtQuick.Controls
import QtQuick.Controls as QQC
import QtQuick.Layouts
import QtQuick.Shapes
import Vurn.Ui
import Vurn.Devices

// The printer test page: sample receipts to a network printer by address and port, or to a USB
// printer the system lists; "Generate pdf" saves the sample PDF. Every decision is in
// PrinterTestPage.
Page {
    id: root
    objectName: "androidPrinter"

    readonly property PrinterTestPage model: PrinterTestPage {}

    header: PageAppBar {
        title: "Plugin example app"
    }

    // The scan starts once the page has shown its first frame.
    Timer {
        interval: 0
        running: true
        onTriggered: root.model.getPrinters()
    }

    component Heading: Label {
        Layout.fillWidth: true
        font.pixelSize: 16
        font.weight: Font.Bold
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 8

        Heading {
            objectName: "networkHeading"
            text: "NETWORK"
        }
        MyTextField {
            objectName: "ipField"
            Layout.fillWidth: true
            labelText: "Enter IP Address"
            floatingLabelBehavior: "always"
            text: root.model.ip
            onChanged: text => root.model.ip = text
        }
        MyTextField {
            objectName: "portField"
            Layout.fillWidth: true
            labelText: "Enter Port"
            floatingLabelBehavior: "always"
            text: root.model.port
            onChanged: text => root.model.port = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            QQC.Button {
                objectName: "testNetworkButton"
                text: "Test network printer"
                onClicked: root.model.testNetworkPrinter(Screen.devicePixelRatio)
            }
            QQC.Button {
                objectName: "testNetworkWidgetButton"
                text: "Test network printer widget"
                onClicked: root.model.testNetworkPrinterWidget()
            }
            BusyIndicator {
                objectName: "networkBusy"
                visible: root.model.busy
                running: visible
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
            }
        }
        MenuSeparator {
            Layout.fillWidth: true
        }
        Heading {
            objectName: "usbHeading"
            text: "USB/BLE"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            QQC.Button {
                objectName: "getPrintersButton"
                text: "Get Printers"
                onClicked: root.model.getPrinters()
            }
            QQC.Button {
                objectName: "stopScanButton"
                text: "Stop Scan"
                onClicked: root.model.stopScan()
            }
            QQC.Button {
                objectName: "generatePdfButton"
                text: "Generate pdf"
                onClicked: root.model.generatePdf()
            }
        }
        ListView {
            objectName: "printerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.model.printers
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name
                required property string subtitle

                objectName: "printerRow_" + index
                width: ListView.view.width
                onClicked: root.model.tapPrinter(index)
                contentItem: RowLayout {
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "printerName"
                            Layout.fillWidth: true
                            text: row.name
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "printerSubtitle"
                            Layout.fillWidth: true
                            text: row.subtitle
                            font.pixelSize: 14
                            opacity: 0.7
                        }
                    }
                    ToolButton {
                        id: printButton
                        objectName: "printButton"
                        onClicked: root.model.printTo(row.index)
                        // A broken link: two chain halves apart, with a stroke across.
                        contentItem: Shape {
                            implicitWidth: 24
                            implicitHeight: 24
                            ShapePath {
                                strokeColor: Theme.outline
                                strokeWidth: 2
                                fillColor: "transparent"
                                capStyle: ShapePath.RoundCap
                                PathSvg { path: "M 9 7 H 7 A 5 5 0 0 0 7 17 H 9 M 15 7 H 17 A 5 5 0 0 1 17 17 H 15 M 3 3 L 21 21" }
                            }
                        }
                    }
                }
            }
        }
    }
}
