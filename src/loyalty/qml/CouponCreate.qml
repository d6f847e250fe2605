import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// Issues a batch of gift cards: its branches (all when none is chosen), its first and last day,
// the amount of each card and the number of cards. Save closes the page with "refresh" once the
// service made the batch; the back arrow closes it with nothing.
Page {
    id: root
    objectName: "couponCreate"

    property string masterId: ""
    property string result: ""
    readonly property alias model: form

    signal closed(string result)

    function close(answer) {
        root.result = answer
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    StackView.onRemoved: root.closed(root.result)

    CouponCreateModel {
        id: form
        masterId: root.masterId
        onFinished: result => root.close(result)
    }

    background: Rectangle { color: Theme.screenBackground }

    header: PageAppBar {
        objectName: "couponCreateAppBar"
        title: Lang.get("coupon", Lang.language).toUpperCase()
    }

    component FormRow: DefaultTile {
        id: row
        property string value
        property color valueColor: Theme.outline
        width: parent ? parent.width : 0
        leadingType: "icon"
        leadingSize: 44
        showTrailingIcon: true
        trailingWidth: Math.min(220, width * 0.45)
        trailing: Component {
            MyText {
                objectName: "rowValue"
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                text: row.value
                color: row.valueColor
                fontSize: 16
                fontWeight: 500
            }
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: saveBar.height
        contentHeight: column.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 16
            y: 8
            width: parent.width - 32

            FormRow {
                objectName: "couponBranches"
                leadingIcon: Icons.asset("location")
                title: Lang.get("branch", Lang.language)
                value: form.branchesText
                onTapped: form.chooseBranches()
            }
            FormRow {
                objectName: "couponStart"
                leadingIcon: Icons.calendar
                title: Lang.get("start_date", Lang.language)
                value: form.startText
                onTapped: form.pickDate(1)
            }
            FormRow {
                objectName: "couponEnd"
                leadingIcon: Icons.calendar
                title: Lang.get("end_date", Lang.language)
                value: form.endText
                onTapped: form.pickDate(2)
            }
            FormRow {
                objectName: "couponAmount"
                leadingIcon: Icons.asset("wallet")
                title: Lang.get("price", Lang.language)
                value: form.amountText
                valueColor: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.7)
                onTapped: form.editAmount()
            }
            FormRow {
                objectName: "couponQty"
                leadingIcon: Icons.card
                title: Lang.get("qty", Lang.language)
                value: form.qtyText
                onTapped: form.editQty()
            }
        }
    }

    Item {
        id: saveBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 88
        NextButton {
            objectName: "couponSave"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("save", Lang.language)
            onTapped: form.save()
        }
    }
}
