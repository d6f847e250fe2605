import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The Drive picture gallery: sign-in, the folder path, the name filter and a four-column
// masonry grid of folders and pictures. GoogleDriveGalleryModel holds every rule; a picture's tap
// pushes FullImageScreen, and when that page closes with bytes this page closes with them too.
// Leaving by the back button answers nothing.
Page {
    id: root
    objectName: "googleDriveGallery"

    property string rootFolderId: ""
    // The downloaded picture's bytes; undefined when the owner leaves without one.
    property var result
    readonly property alias model: galleryModel

    signal closed(var result)

    StackView.onRemoved: root.closed(root.result)

    function close(bytes) {
        root.result = bytes
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    GoogleDriveGalleryModel {
        id: galleryModel
        rootFolderId: root.rootFolderId
        onFullImageRequested: arguments => {
            if (!root.StackView.view)
                return
            const page = root.StackView.view.push(fullImage, arguments)
            if (page)
                page.closed.connect(bytes => {
                    if (bytes !== undefined && bytes !== null)
                        Qt.callLater(() => root.close(bytes))
                })
        }
        onSearchTextChanged: if (searchField.text !== galleryModel.searchText) searchField.text = galleryModel.searchText
    }

    Component {
        id: fullImage
        FullImageScreen {}
    }

    Component.onCompleted: galleryModel.start()

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "driveAppBar"
        title: "Google Drive"
        actions: [
            MyIconButton {
                objectName: "driveSignInAction"
                visible: !galleryModel.signedIn
                icon.source: Icons.person
                onTapped: galleryModel.signIn()
            },
            MyIconButton {
                objectName: "driveRefresh"
                visible: galleryModel.signedIn
                icon.source: Icons.refresh
                onTapped: galleryModel.refresh()
            },
            MyIconButton {
                objectName: "driveSignOut"
                visible: galleryModel.signedIn
                icon.source: Icons.logout
                onTapped: galleryModel.signOut()
            }
        ]
    }

    // Signed out: the one button.
    Button {
        objectName: "driveSignIn"
        visible: !galleryModel.signedIn
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        title: Lang.get("drive_sign_in", Lang.language)
        backgroundColor: Theme.onBackground
        borderStyle: "solid"
        borderWidth: 1
        onTapped: galleryModel.signIn()
    }

    Spinner {
        objectName: "driveLoading"
        visible: galleryModel.signedIn && galleryModel.busy
        anchors.centerIn: parent
        width: 36
        height: 36
    }

    ColumnLayout {
        objectName: "driveBody"
        visible: galleryModel.signedIn && !galleryModel.busy
        anchors.fill: parent
        spacing: 0

        // The path: scrolls sideways and keeps its end in view.
        Flickable {
            id: pathFlick
            objectName: "drivePath"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            contentWidth: pathRow.implicitWidth + 16
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            clip: true

            NumberAnimation {
                id: glide
                target: pathFlick
                property: "contentX"
                duration: 300
                easing.type: Easing.OutCubic
            }
            function glideToEnd() {
                glide.to = Math.max(0, pathFlick.contentWidth - pathFlick.width)
                glide.restart()
            }
            onContentWidthChanged: glideToEnd()
            onWidthChanged: glideToEnd()

            Row {
                id: pathRow
                x: 8
                height: parent.height
                spacing: 4
                opacity: 1

                property string key: galleryModel.pathKey
                onKeyChanged: fadeIn.restart()
                NumberAnimation { id: fadeIn; target: pathRow; property: "opacity"; from: 0; to: 1; duration: 300 }

                MyIconButton {
                    objectName: "driveBackFolder"
                    visible: galleryModel.path.length > 1
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    iconPadding: 6
                    icon.source: Icons.arrowLeft
                    ToolTip.visible: hovered
                    ToolTip.text: Lang.get("drive_back_folder", Lang.language)
                    onTapped: galleryModel.goBackFolder()
                }

                Repeater {
                    model: galleryModel.path
                    delegate: Row {
                        id: step
                        required property var modelData
                        required property int index
                        readonly property bool last: index === galleryModel.path.length - 1
                        objectName: "drivePathStep" + index
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        spacing: 4

                        SvgIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            source: Icons.asset("folder")
                            size: 16
                            color: "#FFB300"
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: step.modelData.name
                            font.pixelSize: 14
                            font.bold: step.last
                            font.underline: !step.last
                            color: step.last ? Theme.outline : "#1E88E5"
                            TapHandler {
                                enabled: !step.last
                                onTapped: galleryModel.goBackFolderToIndex(step.index)
                            }
                        }
                        SvgIcon {
                            visible: !step.last
                            anchors.verticalCenter: parent.verticalCenter
                            source: Icons.chevronRight
                            size: 16
                        }
                    }
                }
            }
        }

        MyTextField {
            id: searchField
            objectName: "driveSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            hintText: Lang.get("drive_search_hint", Lang.language)
            prefixIcon: Component {
                SvgIcon {
                    source: Icons.search
                    size: 20
                }
            }
            onTextChanged: galleryModel.searchText = text
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "driveEmpty"
                visible: galleryModel.entries.length === 0
                anchors.centerIn: parent
                text: Lang.get("drive_no_files", Lang.language)
                color: Theme.outline
                font.pixelSize: 14
            }

            Flickable {
                id: grid
                objectName: "driveGrid"
                anchors.fill: parent
                anchors.margins: 8
                contentWidth: width
                contentHeight: columns.implicitHeight
                clip: true

                readonly property int columnCount: 4
                readonly property real gap: 8
                readonly property real tileWidth: (width - gap * (columnCount - 1)) / columnCount

                // Masonry: each entry goes to its column in turn (index modulo four), and each
                // column stacks its tiles at their own heights.
                Row {
                    id: columns
                    spacing: grid.gap
                    Repeater {
                        model: grid.columnCount
                        delegate: Column {
                            id: column
                            required property int index
                            width: grid.tileWidth
                            spacing: grid.gap
                            Repeater {
                                model: galleryModel.entries.length
                                delegate: Loader {
                                    id: slot
                                    required property int index
                                    readonly property var entry: galleryModel.entries[index]
                                    readonly property int shownIndex: index
                                    active: index % grid.columnCount === column.index && entry !== undefined
                                            && (entry.isFolder || entry.isImage)
                                    visible: active
                                    width: grid.tileWidth
                                    sourceComponent: entry && entry.isFolder ? folderTile : imageTile
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: folderTile
        Rectangle {
            id: folder
            objectName: "driveFolder_" + entry.id
            width: parent ? parent.width : 0
            height: folderColumn.implicitHeight + 24
            radius: 12
            // A pale blue plate with dark words in the light theme, a deep blue one with light
            // words in the dark theme.
            color: Theme.dark ? "#1B3A5C" : "#E3F2FD"
            readonly property var entry: parent ? parent.entry : ({})
            Column {
                id: folderColumn
                anchors.centerIn: parent
                width: parent.width - 16
                spacing: 6
                SvgIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: Icons.asset("folder")
                    size: 48
                    color: Theme.dark ? "#90CAF9" : "#1E88E5"
                }
                Label {
                    objectName: "driveFolderName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: entry.name ? entry.name : "Folder"
                    font.pixelSize: 13
                    color: Theme.dark ? "#E3F2FD" : "#0D2B4E"
                }
            }
            TapHandler { onTapped: galleryModel.openFolder(folder.parent.shownIndex) }
        }
    }

    Component {
        id: imageTile
        Rectangle {
            id: tile
            objectName: "driveImage_" + entry.id
            readonly property var entry: parent ? parent.entry : ({})
            width: parent ? parent.width : 0
            height: pictureArea.height + nameLabel.implicitHeight + 12
            radius: 8
            color: Theme.background
            border.width: 1
            border.color: "#DDDDDD"
            clip: true

            Item {
                id: pictureArea
                width: parent.width
                height: thumb.status === Image.Ready ? Math.min(width * thumb.implicitHeight / Math.max(1, thumb.implicitWidth), 240) : 150
                Image {
                    id: thumb
                    objectName: "driveThumb"
                    anchors.fill: parent
                    source: tile.entry.thumbnailLink || ""
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                }
                Rectangle {
                    anchors.fill: parent
                    visible: thumb.status !== Image.Ready
                    color: "#EEEEEE"
                    Spinner {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        visible: thumb.status === Image.Loading
                    }
                    SvgIcon {
                        objectName: "driveBrokenImage"
                        anchors.centerIn: parent
                        visible: thumb.status === Image.Error || thumb.status === Image.Null
                        source: Icons.asset("broken-image")
                        size: 32
                    }
                }
            }
            Label {
                id: nameLabel
                anchors.top: pictureArea.bottom
                anchors.topMargin: 6
                x: 6
                width: parent.width - 12
                text: tile.entry.name || ""
                font.pixelSize: 13
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: Theme.outline
            }
            TapHandler { onTapped: galleryModel.openFullImage(tile.parent.shownIndex) }
        }
    }
}
