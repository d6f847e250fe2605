import QtQuick
import QtQuick.Controls
import Vurn.Core
import Vurn.Ui
import Vurn.Loyalty

// The twelve rows of a discount (name, branches, first and last day, weekdays, start and end
// time, product, its price, percent, discounted price, active) and the save button, laid out
// over the editor's model.
Item {
    id: root

    required property DiscountEditorModel form

    component FormRow: DefaultTile {
        id: row
        property string value
        property color valueColor: Theme.outline
        property bool tappable: true
        width: parent ? parent.width : 0
        leadingType: "icon"
        leadingSize: 44
        showTrailingIcon: tappable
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
                objectName: "discountName"
                leadingIcon: Icons.edit
                title: Lang.get("name", Lang.language)
                value: root.form.nameText
                onTapped: root.form.editName()
            }
            FormRow {
                objectName: "discountBranches"
                leadingIcon: Icons.asset("location")
                title: Lang.get("branch", Lang.language)
                value: root.form.branchesText
                valueColor: root.form.branchesFaded ? Theme.grey : Theme.outline
                onTapped: root.form.chooseBranches()
            }
            FormRow {
                objectName: "discountStart"
                leadingIcon: Icons.calendar
                title: Lang.get("start_date", Lang.language)
                value: root.form.startText
                onTapped: root.form.pickDate(1)
            }
            FormRow {
                objectName: "discountEnd"
                leadingIcon: Icons.calendar
                title: Lang.get("end_date", Lang.language)
                value: root.form.endText
                onTapped: root.form.pickDate(2)
            }
            FormRow {
                objectName: "discountWeekdays"
                leadingIcon: Icons.calendar
                title: "Долоо хоног"
                value: root.form.weekdaysText
                onTapped: root.form.chooseWeekdays()
            }
            FormRow {
                objectName: "discountStartHours"
                leadingIcon: Icons.asset("clock")
                title: Lang.get("timeToStart", Lang.language)
                value: root.form.startHoursText
                onTapped: root.form.chooseTimes()
            }
            FormRow {
                objectName: "discountEndHours"
                leadingIcon: Icons.asset("clock")
                title: Lang.get("timeToEnd", Lang.language)
                value: root.form.endHoursText
                onTapped: root.form.chooseTimes()
            }
            FormRow {
                objectName: "discountProduct"
                leadingIcon: Icons.asset("fork-spoon-new")
                title: Lang.get("product", Lang.language)
                value: root.form.productName
                onTapped: root.form.chooseProduct()
            }
            FormRow {
                objectName: "discountProductPrice"
                leadingIcon: Icons.asset("wallet")
                title: Lang.get("product_price", Lang.language)
                value: root.form.productPriceText
                tappable: false
            }
            FormRow {
                objectName: "discountPercent"
                leadingIcon: Icons.asset("trending-down")
                title: Lang.get("percent", Lang.language)
                value: root.form.percentText
                onTapped: root.form.editPercent()
            }
            FormRow {
                objectName: "discountDiscounted"
                leadingIcon: Icons.asset("wallet")
                title: Lang.get("discounted_price", Lang.language)
                value: root.form.discountedText
                tappable: false
            }
            DefaultTile {
                objectName: "discountActive"
                width: parent.width
                leadingType: "icon"
                leadingIcon: Icons.checkCircle
                leadingSize: 44
                title: Lang.get("active", Lang.language)
                trailingWidth: 64
                trailing: Component {
                    MySwitch {
                        objectName: "discountActiveSwitch"
                        value: root.form.active
                        onToggledTo: value => root.form.setActive(value)
                    }
                }
            }
        }
    }

    Item {
        id: saveBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 88
        NextButton {
            objectName: "discountSave"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            title: Lang.get("save", Lang.language)
            onTapped: root.form.save()
        }
    }
}
