import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Account

// The terms and conditions: the opening paragraph, then each section's title and paragraphs.
// In approve mode the page ends with the approve button, which closes it with true; leaving it
// any other way answers nothing.
Page {
    id: root
    objectName: "privacy"

    property bool showBackButton: true
    property bool showApprove: false
    // true once the approve button closed the page; undefined otherwise.
    property var result: undefined

    signal closed(var result)

    function approve() {
        root.result = true
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    background: Rectangle { color: Theme.background }

    header: PageAppBar {
        objectName: "privacyAppBar"
        title: Lang.get("term_and_condition", Lang.language).toUpperCase()
        showBackButton: root.showBackButton
    }

    ListView {
        id: list
        objectName: "termsList"
        anchors.fill: parent
        anchors.bottomMargin: root.showApprove ? 80 : 0
        clip: true
        topMargin: 8
        // Rebuilt with the language.
        model: (Lang.language, TermsContent.rows())
        delegate: Item {
            id: item
            required property var modelData
            required property int index
            objectName: "termsItem_" + index
            width: ListView.view.width
            height: item.modelData.kind === "space" ? TermsContent.footSpace() : body.implicitHeight + body.y + body.gapBelow

            Text {
                id: body
                readonly property bool isTitle: item.modelData.kind === "title"
                readonly property real gapBelow: isTitle ? 4 : 8
                objectName: item.modelData.kind === "title" ? "termsTitle" : "termsParagraph"
                visible: item.modelData.kind !== "space"
                x: 16
                y: isTitle ? 8 : 0
                width: parent.width - 32
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: isTitle ? Font.Bold : Font.Normal
                lineHeightMode: Text.FixedHeight
                lineHeight: 16
                color: Theme.outline
                wrapMode: Text.Wrap
                horizontalAlignment: isTitle ? Text.AlignHCenter : Text.AlignJustify
                textFormat: item.modelData.kind === "paragraph" ? Text.RichText : Text.PlainText
                text: {
                    const kind = item.modelData.kind
                    const key = item.modelData.key
                    if (kind === "title")
                        return (Lang.language, TermsContent.titleText(key))
                    if (kind === "paragraph")
                        return (Lang.language, TermsContent.paragraphHtml(key))
                    if (kind === "plain")
                        return Lang.get(key, Lang.language)
                    return ""
                }
            }
        }
    }

    NextButton {
        objectName: "termsApproveButton"
        visible: root.showApprove
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: undefined
        title: Lang.get("terms_approve", Lang.language)
        onTapped: root.approve()
    }
}
