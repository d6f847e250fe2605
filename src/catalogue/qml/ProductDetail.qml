import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vurn.Core
import Vurn.Ui
import Vurn.Catalogue

// The product editor: the picture box, the main section (type, name, group, price), the
// collapsible further section (category, texts and the fields of the product's type) and "save".
// ProductDetailModel holds the product and every rule; the fields hand each edit over and show
// the text it gives back. Leaving by the back button answers "refresh".
Page {
    id: root
    objectName: "productDetail"

    property string masterId: ""
    property var product
    property string result: ""
    readonly property alias model: detailModel

    signal closed(string result)

    function close(answer) {
        root.result = answer
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    ProductDetailModel {
        id: detailModel
        masterId: root.masterId
        onCloseRequested: answer => root.close(answer)
        onTextsChanged: root.fillFields()
        onDriveGalleryRequested: folderId => {
            if (!root.StackView.view)
                return
            const page = root.StackView.view.push(driveGallery, {rootFolderId: folderId})
            if (page)
                page.closed.connect(bytes => {
                    if (bytes !== undefined && bytes !== null)
                        detailModel.useDriveBytes(bytes)
                })
        }
    }

    Component {
        id: driveGallery
        GoogleDriveGallery {}
    }

    Component.onCompleted: detailModel.open(root.product)

    function fillFields() {
        const t = detailModel.texts
        nameField.text = t.name || ""
        priceField.text = t.price || ""
        subTitleField.text = t.subTitle || ""
        noteField.text = t.note || ""
        portionField.text = t.portion || ""
        caloriesField.text = t.calories || ""
        packageQtyField.text = t.packageQty || ""
        packageInQtyField.text = t.packageInQty || ""
    }

    // Hands an edit to the model and shows the text it gives back, the cursor at its end.
    function editField(field, key) {
        const shown = detailModel.edit(key, field.text)
        if (shown !== field.text) {
            field.text = shown
            field.cursorPosition = shown.length
        }
    }

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "productAppBar"
        title: detailModel.title.toUpperCase()
        backButton: Component {
            MyBackButton {
                objectName: "productBack"
                tapAction: () => root.close("refresh")
            }
        }
        actions: [
            Item {
                width: 56
                height: 56
                MyIconButton {
                    objectName: "productMore"
                    anchors.fill: parent
                    visible: !detailModel.isNew
                    icon.source: Icons.more
                    onTapped: detailModel.openMore()
                }
            }
        ]
    }

    component FieldLabel: Label {
        Layout.fillWidth: true
        Layout.topMargin: 8
        color: Theme.outline
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    component RowLink: DefaultTile {
        id: link
        property string value
        Layout.fillWidth: true
        tileWidth: width
        horizontalInset: 0
        marginBottom: 0
        showTrailingIcon: true
        backgroundColor: Theme.background
        trailingWidth: 140
        trailing: Component {
            TileTrailingText { text: link.value }
        }
    }

    Flickable {
        id: flick
        objectName: "productForm"
        anchors.fill: parent
        anchors.bottomMargin: 108
        contentWidth: width
        contentHeight: form.implicitHeight + 32
        clip: true

        TapHandler { onTapped: root.forceActiveFocus() }

        ColumnLayout {
            id: form
            x: (flick.width - width) / 2
            width: Math.min(flick.width - 32, 640)
            spacing: 8

            // The picture box.
            Rectangle {
                id: pictureBox
                objectName: "productPicture"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 20
                Layout.bottomMargin: 20
                width: 150
                height: 150
                radius: 8
                color: Theme.onBackground
                clip: true

                Image {
                    id: picture
                    objectName: "productPictureImage"
                    anchors.fill: parent
                    source: detailModel.pictureSource
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                Rectangle {
                    objectName: "productPicturePlaceholder"
                    visible: picture.status !== Image.Ready
                    anchors.centerIn: parent
                    width: 90
                    height: 90
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.1)
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        SvgIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            source: Icons.gallery
                            size: 24
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Lang.get("image", Lang.language)
                            color: Theme.outline
                            font.pixelSize: 12
                        }
                    }
                }
                Spinner {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    visible: detailModel.busy
                }
                TapHandler {
                    onTapped: detailModel.tapImage()
                }
            }

            DefaultTileGrouped {
                objectName: "productMainSection"
                Layout.fillWidth: true
                title: "Үндсэн мэдээлэл / заавал бөглөнө /"

                ColumnLayout {
                    width: parent.width
                    spacing: 8

                    Row {
                        objectName: "productType"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        Repeater {
                            model: ["food", "drink", "other"]
                            delegate: Rectangle {
                                required property string modelData
                                required property int index
                                objectName: "productType_" + index
                                width: form.width / 3
                                height: 40
                                radius: 8
                                // The chosen type stands out in both themes (teal in the light one,
                                // orange in the dark one, where the plates are teal themselves).
                                color: detailModel.typeIndex === index ? Theme.onSecondary : Theme.onBackground
                                border.color: Theme.outlineVariant
                                border.width: 1
                                Label {
                                    anchors.centerIn: parent
                                    text: Lang.get(modelData, Lang.language).toUpperCase()
                                    color: detailModel.typeIndex === index ? (Theme.dark ? Theme.darkTeal : "white") : Theme.outline
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                }
                                TapHandler { onTapped: detailModel.setType(index) }
                            }
                        }
                    }

                    FieldLabel { text: Lang.get("name", Lang.language) }
                    MyTextField {
                        id: nameField
                        objectName: "productName"
                        Layout.fillWidth: true
                        fillColor: Theme.onBackground
                        hintText: Lang.get("product_name", Lang.language)
                        onChanged: root.editField(nameField, "name")
                    }

                    RowLink {
                        objectName: "productGroup"
                        title: Lang.get("menu_category", Lang.language)
                        value: detailModel.groupName
                        onTapped: detailModel.chooseGroup()
                    }

                    FieldLabel { text: Lang.get("price", Lang.language) }
                    MyTextField {
                        id: priceField
                        objectName: "productPrice"
                        fillColor: Theme.onBackground
                        Layout.fillWidth: true
                        hintText: "0"
                        keyboardType: Qt.ImhFormattedNumbersOnly
                        onChanged: root.editField(priceField, "price")
                    }
                }
            }

            DefaultTileGrouped {
                objectName: "productMoreSection"
                Layout.fillWidth: true
                title: "Нэмэлт мэдээлэл"
                collapsible: true
                initiallyExpanded: !detailModel.moreCollapsed
                onExpansionChanged: open => { if (open === detailModel.moreCollapsed) detailModel.toggleMore() }

                ColumnLayout {
                    width: parent.width
                    spacing: 8

                    RowLink {
                        objectName: "productCategory"
                        title: Lang.get("product_category", Lang.language)
                        value: detailModel.categoryName
                        enabled: detailModel.categoryEnabled
                        opacity: enabled ? 1 : 0.38
                        onTapped: detailModel.chooseCategory()
                    }

                    FieldLabel { text: Lang.get("short_description", Lang.language) }
                    MyTextField {
                        id: subTitleField
                        objectName: "productSubTitle"
                        fillColor: Theme.onBackground
                        Layout.fillWidth: true
                        onChanged: root.editField(subTitleField, "subTitle")
                    }

                    FieldLabel { text: Lang.get("details", Lang.language) }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 96
                        radius: 8
                        color: Theme.onBackground
                        border.color: Theme.outlineVariant
                        border.width: 1
                        TextArea {
                            id: noteField
                            objectName: "productNote"
                            anchors.fill: parent
                            wrapMode: TextEdit.Wrap
                            background: null
                            color: Theme.outline
                            onTextChanged: if (activeFocus) detailModel.edit("note", text)
                        }
                    }

                    ColumnLayout {
                        objectName: "productFoodFields"
                        visible: detailModel.typeIndex === 0
                        Layout.fillWidth: true
                        spacing: 8

                        RowLink {
                            objectName: "productIngreds"
                            title: Lang.get("ingreds", Lang.language)
                            trailingWidth: 150
                            trailing: Component {
                                Row {
                                    spacing: 4
                                    layoutDirection: Qt.RightToLeft
                                    Repeater {
                                        model: detailModel.ingredIcons
                                        delegate: IngredIcon {
                                            required property var modelData
                                            url: modelData.url
                                            size: modelData.size
                                        }
                                    }
                                }
                            }
                            onTapped: detailModel.chooseIngreds()
                        }

                        FieldLabel { text: Lang.get("portions", Lang.language) }
                        MyTextField {
                            id: portionField
                            objectName: "productPortion"
                            fillColor: Theme.onBackground
                            Layout.fillWidth: true
                            hintText: Lang.get("portions_example", Lang.language)
                            onChanged: root.editField(portionField, "portion")
                        }

                        RowLink {
                            objectName: "productContainer"
                            title: Lang.get("container_settings", Lang.language)
                            value: detailModel.containerName
                            onTapped: detailModel.chooseContainer()
                        }

                        FieldLabel { text: Lang.get("number_of_containers_pieces", Lang.language) }
                        MyTextField {
                            id: packageQtyField
                            objectName: "productPackageQty"
                            fillColor: Theme.onBackground
                            Layout.fillWidth: true
                            hintText: "0"
                            keyboardType: Qt.ImhDigitsOnly
                            onChanged: root.editField(packageQtyField, "packageQty")
                        }

                        FieldLabel { text: Lang.get("pieces_to_include", Lang.language) }
                        MyTextField {
                            id: packageInQtyField
                            objectName: "productPackageInQty"
                            fillColor: Theme.onBackground
                            Layout.fillWidth: true
                            hintText: "0"
                            keyboardType: Qt.ImhDigitsOnly
                            onChanged: root.editField(packageInQtyField, "packageInQty")
                        }

                        FieldLabel { text: Lang.get("calories_with_kcal", Lang.language) }
                        MyTextField {
                            id: caloriesField
                            objectName: "productCalories"
                            fillColor: Theme.onBackground
                            Layout.fillWidth: true
                            hintText: "0"
                            keyboardType: Qt.ImhDigitsOnly
                            onChanged: root.editField(caloriesField, "calories")
                        }
                    }

                    ColumnLayout {
                        objectName: "productOtherFields"
                        visible: detailModel.typeIndex === 2
                        Layout.fillWidth: true
                        spacing: 0

                        DefaultTile {
                            Layout.fillWidth: true
                            tileWidth: width
                            horizontalInset: 0
                            marginBottom: 0
                            backgroundColor: Theme.background
                            title: "Хоолны сав мөн эсэх"
                            trailingWidth: 64
                            trailing: Component {
                                MySwitch {
                                    objectName: "productIsPackage"
                                    value: detailModel.isPackage
                                    onToggledTo: on => detailModel.setIsPackage(on)
                                }
                            }
                        }
                        DefaultTile {
                            Layout.fillWidth: true
                            tileWidth: width
                            horizontalInset: 0
                            marginBottom: 0
                            backgroundColor: Theme.background
                            title: "Үйлчилгээ"
                            trailingWidth: 64
                            trailing: Component {
                                MySwitch {
                                    objectName: "productIsService"
                                    value: detailModel.isService
                                    onToggledTo: on => detailModel.setIsService(on)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 108
        color: Theme.background
        NextButton {
            objectName: "productSave"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("save", Lang.language).toUpperCase()
            onTapped: {
                root.forceActiveFocus()
                detailModel.save()
            }
        }
    }
}
