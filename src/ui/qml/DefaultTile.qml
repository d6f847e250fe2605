import QtQuick
import Vurn.Ui
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

// The configurable list row: a leading element, up to three lines of text (or a rich text with
// a tappable note), a trailing box and icon, an optional divider. Stateless: the caller keeps
// every state and rebinds. tapped() and longPressed() are off while leadingType is "loading";
// a tap on the trailing icon gives trailingTapped() only.
Item {
    id: root

    // "none", "svg", "svgNetwork", "icon", "image", "networkImage", "networkImageFilled",
    // "networkImageTyped", "checkBox" or "loading".
    property string leadingType: "none"
    property string svg
    property string image
    property string badgeImage
    property string leadingIcon
    property string title
    property int titleFontWeight: 500
    property int subTitleFontWeight: 400
    property string subTitle
    property real subTitleFontSize: 12
    property string note
    property real noteFontSize: 10
    property bool noteToggle: false
    property Component trailing: null
    property string trailingIcon: Icons.chevronRight
    property real trailingWidth: 0
    property real borderRadius: 8
    property color borderColor: "transparent"
    property bool showTrailingIcon: false
    property real marginLeft: 0
    property real marginTop: 0
    property real marginRight: 0
    property real marginBottom: 8
    property color titleColor: Theme.outline
    property color subTitleColor: Theme.outline
    property color backgroundColor: Theme.onBackground
    property bool hasBackgroundColor: true
    property color leadingBackgroundColor: "transparent"
    property color leadingIconColor: Theme.orange
    property color badgeColor: Theme.darkTeal
    property color trailingIconColor: Theme.outlineVariant
    property real titlePaddingTop: 16
    property real titlePaddingBottom: 16
    // The width the row lays itself out for; 0: the window's width.
    property real tileWidth: 0
    property real lineSpacing: 2
    property real leadingRadius: 15
    // The leading picture is cut to leadingRadius (a circle when the radius is half its size or
    // more); otherwise it is cut square.
    property bool clipLeadingToRadius: false
    property real leadingSize: 60
    property real titleFontSize: 16
    property real horizontalInset: 32
    property bool isChecked: false
    // "none" or "solid".
    property string borderStyle: "none"
    property real trailingIconSize: 22
    property real trailingIconPaddingLeft: 4
    property real trailingIconPaddingTop: 16
    property real trailingIconPaddingRight: 16
    property real trailingIconPaddingBottom: 16
    property bool showDivider: false
    property color dividerColor: Qt.rgba(0, 0.2235, 0.302, 0.08)
    property int richTextMaxLines: 3
    // Styled text (MyRichText's spans); replaces title, subtitle and note as text.
    property var richText: null
    property real leadingGap: 24

    signal tapped()
    signal longPressed()
    signal trailingTapped()
    signal noteTapped(bool toggle)

    readonly property bool hasLeading: leadingType !== "none"
    readonly property real rowWidth: SheetMetrics.tileRowWidth(tileWidth, Window.width, horizontalInset, borderStyle === "solid")
    readonly property real leadingExtent: SheetMetrics.tileLeadingExtent(hasLeading, leadingSize, leadingGap)
    readonly property real trailingIconExtent: SheetMetrics.tileTrailingIconExtent(showTrailingIcon, trailingIconSize,
                                                                                  trailingIconPaddingLeft, trailingIconPaddingRight)
    readonly property real textWidth: SheetMetrics.tileTextWidth(rowWidth, leadingExtent, trailingIconExtent, trailingWidth)
    readonly property bool loading: leadingType === "loading"
    readonly property bool hasRichText: richText !== null && richText !== undefined

    implicitWidth: rowWidth + marginLeft + marginRight
    implicitHeight: column.implicitHeight + marginTop + marginBottom

    Column {
        id: column
        x: root.marginLeft
        y: root.marginTop
        width: root.width - root.marginLeft - root.marginRight

        Rectangle {
            id: surface
            objectName: "tileSurface"
            width: parent.width
            height: Math.max(rowContent.implicitHeight, root.hasLeading ? 56 : 0)
            radius: root.borderRadius
            color: root.hasBackgroundColor ? root.backgroundColor : "transparent"
            border.width: root.borderStyle === "solid" ? 1 : 0
            border.color: root.borderColor
            Behavior on color { ColorAnimation { duration: 200 } }

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Qt.rgba(0, 0, 0, 0.08)
                visible: rowTap.pressed
            }

            MouseArea {
                id: rowTap
                objectName: "tileTap"
                anchors.fill: parent
                enabled: !root.loading
                onClicked: root.tapped()
                onPressAndHold: root.longPressed()
            }

            RowLayout {
                id: rowContent
                anchors.fill: parent
                spacing: 0

                // The leading box. It and the trailing parts keep their widths in a row narrower
                // than the window (a sheet, a centred column): the text column gives way.
                Item {
                    Layout.preferredWidth: root.leadingExtent
                    Layout.minimumWidth: root.leadingExtent
                    Layout.preferredHeight: root.hasLeading ? root.leadingExtent - 26 : 1
                    Layout.alignment: Qt.AlignVCenter
                    readonly property real marginLeft: root.leadingType === "networkImageFilled" ? 8 : 18
                    Rectangle {
                        id: leadingBox
                        objectName: "tileLeading"
                        visible: root.hasLeading
                        x: parent.marginLeft
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.leadingExtent - parent.marginLeft - 12
                        height: width
                        radius: root.leadingRadius
                        color: root.leadingType === "networkImageFilled" && root.image === ""
                               ? Qt.rgba(0, 0, 0, 0.1) : root.leadingBackgroundColor
                        clip: true

                        SvgIcon {
                            visible: root.leadingType === "svg" || root.leadingType === "svgNetwork"
                            anchors.centerIn: parent
                            size: 24
                            isNetwork: root.leadingType === "svgNetwork"
                            // Nothing is asked for while the tile leads with something else.
                            source: root.leadingType === "svg" ? Icons.asset(root.svg)
                                    : root.leadingType === "svgNetwork" ? root.svg : ""
                        }
                        SvgIcon {
                            objectName: "tileLeadingIcon"
                            visible: root.leadingType === "icon" || root.leadingType === "checkBox"
                            anchors.centerIn: parent
                            size: 20
                            color: root.leadingIconColor
                            source: root.leadingType === "checkBox"
                                    ? (root.isChecked ? Icons.checkboxOn : Icons.checkboxOff)
                                    : root.leadingIcon
                        }
                        Image {
                            id: leadingPicture
                            visible: root.image !== "" && (root.leadingType === "image" || root.leadingType.startsWith("network"))
                            layer.enabled: root.clipLeadingToRadius && visible
                            layer.effect: OpacityMask {
                                maskSource: Rectangle {
                                    width: leadingPicture.width
                                    height: leadingPicture.height
                                    radius: Math.min(root.leadingRadius, width / 2)
                                }
                            }
                            anchors.fill: parent
                            anchors.margins: root.leadingType === "image" ? 4 : (root.leadingType === "networkImageTyped" ? 3 : 0)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: root.leadingType !== "image"
                            source: root.image === "" ? ""
                                  : root.leadingType === "image" ? "qrc:/images/" + root.image : root.image
                        }
                        Spinner {
                            visible: root.loading
                            anchors.centerIn: parent
                            scale: 0.6
                        }
                    }
                    // The badge over the picture's corner.
                    Rectangle {
                        visible: root.leadingType === "networkImageTyped"
                        x: leadingBox.x + leadingBox.width - width / 2
                        y: (parent.height + leadingBox.height) / 2 - height / 2
                        width: 24
                        height: 24
                        radius: 20
                        color: root.badgeColor
                        border.color: root.hasBackgroundColor ? root.backgroundColor : Theme.lightGrey
                        border.width: 1
                        SvgIcon {
                            anchors.centerIn: parent
                            size: 14
                            color: root.leadingIconColor
                            source: root.badgeImage !== "" ? root.badgeImage : root.leadingIcon
                            isNetwork: root.badgeImage !== ""
                        }
                    }
                }

                // The text column.
                Column {
                    Layout.preferredWidth: Math.max(0, root.textWidth)
                    Layout.fillWidth: true
                    Layout.topMargin: root.titlePaddingTop
                    Layout.bottomMargin: root.titlePaddingBottom
                    spacing: 0

                    MyText {
                        objectName: "tileTitle"
                        visible: !root.hasRichText
                        width: parent.width
                        text: root.title
                        maxLines: 2
                        fontWeight: root.titleFontWeight
                        fontSize: root.titleFontSize
                        color: root.titleColor
                        letterSpacing: 0.15
                        lineHeightPx: 24
                    }
                    MyRichText {
                        visible: root.hasRichText
                        width: parent.width
                        // Not "??": the compiled binding handed an empty list on for a list of runs.
                        spans: root.hasRichText ? root.richText : []
                        maximumLineCount: root.richTextMaxLines
                    }
                    Item { width: 1; height: root.lineSpacing; visible: subTitleText.visible }
                    MyText {
                        id: subTitleText
                        objectName: "tileSubTitle"
                        visible: !root.hasRichText && root.subTitle !== ""
                        width: parent.width
                        text: root.subTitle
                        fontWeight: root.subTitleFontWeight
                        fontSize: root.subTitleFontSize
                        color: root.subTitleColor
                        letterSpacing: 0
                        lineHeightPx: 16
                    }
                    Item { width: 1; height: root.lineSpacing; visible: noteText.visible }
                    MyText {
                        id: noteText
                        objectName: "tileNote"
                        visible: root.note !== ""
                        width: parent.width
                        text: root.note
                        fontWeight: 300
                        fontSize: root.hasRichText ? 12 : root.noteFontSize
                        color: Theme.grey
                        letterSpacing: 0
                        lineHeightPx: root.hasRichText ? 16 : 14
                        MouseArea {
                            objectName: "tileNoteTap"
                            anchors.fill: parent
                            enabled: root.hasRichText
                            onClicked: root.noteTapped(root.noteToggle)
                        }
                    }
                }

                // The trailing block: the trailing box, then the icon or a 16 gap.
                Loader {
                    Layout.preferredWidth: root.trailingWidth
                    Layout.minimumWidth: root.trailingWidth
                    Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
                    visible: root.trailingWidth > 0 || item !== null
                    sourceComponent: root.trailing
                }
                Item {
                    Layout.preferredWidth: root.trailingIconExtent
                    Layout.minimumWidth: root.trailingIconExtent
                    Layout.fillHeight: true
                    SvgIcon {
                        visible: root.showTrailingIcon
                        x: root.trailingIconPaddingLeft
                        anchors.verticalCenter: parent.verticalCenter
                        size: root.trailingIconSize
                        color: root.trailingIconColor
                        source: root.trailingIcon
                    }
                    MouseArea {
                        objectName: "tileTrailingTap"
                        anchors.fill: parent
                        enabled: root.showTrailingIcon
                        onClicked: root.trailingTapped()
                    }
                }
            }
        }

        // The divider.
        Rectangle {
            visible: root.showDivider
            width: parent.width
            height: 1
            color: root.hasBackgroundColor ? root.backgroundColor : "transparent"
            Rectangle {
                x: root.leadingExtent
                width: root.rowWidth - root.leadingExtent
                height: 1
                color: root.dividerColor
            }
        }
    }
}
