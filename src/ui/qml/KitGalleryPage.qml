import QtQuick
import Vurn.Ui
import QtQuick.Layouts

// Every component of the kit on one page, section by section, for looking at the kit without
// running the program (the kit's screen tests photograph it).
Rectangle {
    id: root

    // "text", "buttons", "bars", "fields" or "display".
    property string section: "text"
    // What the main actions did, for the tests.
    property int taps: 0
    property string lastAction

    function record(action) {
        root.taps += 1
        root.lastAction = action
    }

    color: Theme.screenBackground

    Loader {
        anchors.fill: parent
        anchors.margins: 16
        sourceComponent: root.section === "buttons" ? buttons
                       : root.section === "bars" ? bars
                       : root.section === "fields" ? fields
                       : root.section === "display" ? display
                       : texts
    }

    Component {
        id: texts
        Column {
            spacing: 12
            MyText { objectName: "myTextDefault"; text: "MyText: энгийн бичвэр (16, 400)"; width: 600 }
            MyText { text: "MyText bold 20, secondary colour"; fontSize: 20; fontWeight: 700; color: Theme.secondary }
            MyText { text: "Underlined text"; decoration: "underline" }
            MyText {
                objectName: "myTextClipped"
                width: 300
                maxLines: 2
                text: "A long text that does not fit in two lines of three hundred pixels ends in an ellipsis at the end of its last line"
            }
            MyRichText {
                objectName: "richText"
                width: 600
                spans: [TextSpans.span("Pay "), boldRun, TextSpans.span(" 12,500")]
                property var boldRun: { const s = TextSpans.span("now please"); s.fontWeight = 700; return s }
            }
            Row {
                spacing: 24
                MyText { text: "TileTrailingText:"; wrapMode: Text.NoWrap }
                TileTrailingText { objectName: "trailingBrand"; text: "12,500₮" }
                TileTrailingText { objectName: "trailingOrange"; text: "-3.5₮"; tileColor: Theme.orange }
            }
        }
    }

    Component {
        id: buttons
        Flow {
            spacing: 16
            width: parent ? parent.width : 800
            Column {
                width: 360
                spacing: 12
                NextButton { objectName: "nextButton"; title: "Дараах"; onTapped: root.record("next") }
                NextButton { objectName: "nextButtonInactive"; title: "Идэвхгүй"; isActive: false; onTapped: root.record("inactive") }
                NextButton { title: "A long title that wraps between the two reserved icon spaces and stays centred" }
                SaveButton { objectName: "saveButton"; title: "Хадгалах"; color: Theme.secondary; onTapped: root.record("save") }
                ChooseButton { objectName: "chooseButton"; title: "Салбар сонгох"; onTapped: root.record("choose") }
                DialogButton { title: "Dialog button"; onTapped: root.record("dialog") }
            }
            Column {
                width: 360
                spacing: 12
                Row {
                    spacing: 8
                    MyIconButton { objectName: "iconButton"; onTapped: root.record("icon") }
                    MyIconButton { objectName: "iconButtonInactive"; icon.source: Icons.trash; isActive: false
                                   onTapped: root.record("inactiveIcon"); onLongPressed: root.record("inactiveLong") }
                    MyBackButton { objectName: "backButton"; tapAction: () => root.record("back") }
                    Button { objectName: "emptyButton"; backgroundColor: Theme.surfaceDim }
                }
                PayButton { objectName: "payButton"; title: "Төлөх 12,500₮"; onTapped: root.record("pay") }
                DropDownFilterButton { objectName: "filterButton"; icon.source: Icons.calendar; title: "Энэ сар"; onTapped: root.record("filter") }
                Button { objectName: "plainButton"; title: "Button"; leadingIcon: Icons.add; borderStyle: "solid"; borderWidth: 1
                         onTapped: root.record("button") }
                Row {
                    spacing: 16
                    HomeButton { objectName: "homeButton"; picture: Icons.receipt; title: "Захиалах"; tileWidth: 150; tileHeight: 130
                                 onTapped: root.record("home") }
                    Column {
                        spacing: 24
                        AnimatedButton { objectName: "animatedButton"; onTapped: root.record("ebarimt") }
                        Rectangle {
                            width: action.implicitWidth; height: action.implicitHeight; color: Theme.onBackground; radius: 12
                            CupertinoAction { id: action; objectName: "cupertinoAction"; icon.source: Icons.camera; title: "Зураг авах"
                                              onTapped: root.record("cupertino") }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: bars
        Column {
            spacing: 16
            width: parent ? parent.width : 800
            PageAppBar { objectName: "pageAppBar"; width: parent.width; title: "Тайлан"; subTitle: "2026.12.14"
                         actions: [MyIconButton { icon.source: Icons.refresh }] }
            PageAppBar { objectName: "pageAppBarNoBack"; width: parent.width; title: "No back button"; showBackButton: false; centerTitle: false }
            SearchAppBar { objectName: "searchAppBar"; width: parent.width; onChanged: text => root.lastAction = "search:" + text
                           onCleared: text = "" }
            RestaurantsAppBar { objectName: "restaurantsAppBar"; width: parent.width; name: "Хаан ресторан"; subTitle: "Төв салбар"
                                titleWidth: width - 150; nameTappable: true; onNameTapped: root.record("name") }
            MyTabBar {
                id: tabBar
                objectName: "tabBar"
                width: parent.width
                property int current: 0
                Repeater {
                    model: ["ӨНӨӨДӨР", "7 ХОНОГ", "САР", "ЖИЛ"]
                    delegate: TabBarItem {
                        required property int index
                        required property string modelData
                        objectName: "tab" + index
                        Layout.fillWidth: true
                        title: modelData
                        selected: tabBar.current === index
                        onTapped: tabBar.current = index
                    }
                }
            }
            Item { width: 1; height: 8 }
            CompleteBottomBar {
                objectName: "bottomBar"
                width: parent.width
                icons: [Icons.home, Icons.briefcase, Icons.chart, Icons.notifications, Icons.person]
                itemSpacing: 4
                hasLongPress: true
                onItemTapped: index => { selectedIndex = index; root.record("tab" + index) }
                onItemLongPressed: index => root.record("long" + index)
            }
            CompleteBottomBar {
                objectName: "bottomBarUser"
                width: parent.width
                icons: [Icons.home, Icons.notifications, Icons.person]
                itemSpacing: 12
            }
            CompleteBottomBar { objectName: "bottomBarSingle"; width: parent.width; icons: [Icons.home]; itemSpacing: 12 }
        }
    }

    Component {
        id: fields
        Rectangle {
        color: Theme.onBackground
        radius: 8
        Column {
            x: 16
            y: 16
            spacing: 16
            width: 420
            MyTextField { objectName: "plainField"; width: parent.width; hintText: "Утасны дугаар"; maxLength: 8
                          keyboardType: Qt.ImhDialableCharactersOnly; onChanged: text => root.lastAction = "field:" + text }
            MyTextField { objectName: "labelField"; width: parent.width; labelText: "Нэр"; hintText: "Таны нэр"; floatingLabelBehavior: "auto"; text: "Бат" }
            MyTextField { objectName: "secureField"; width: parent.width; secureTxt: true; text: "Secret12" }
            MyTextField { width: parent.width; hintText: "Helper text below"; helperText: "Зөвхөн тоо оруулна уу" }
            TextFieldWidget { objectName: "textFieldWidget"; width: parent.width; hintText: "Дүн"; padding: 4 }
            PasswordField {
                objectName: "passwordField"
                width: parent.width
                onToggled: value => { obscure = value; root.record("toggle") }
            }
            CalculatorTextField { objectName: "calculatorInput"; width: parent.width; label: "Ширээний дугаар"; hintText: "0" }
            CalculatorTextField { objectName: "calculatorValue"; width: parent.width; label: "Зарагдсан тоо"; valueText: "12" }
        }
        }
    }

    Component {
        id: display
        Column {
            spacing: 16
            width: parent ? parent.width : 800
            Row {
                spacing: 12
                Repeater {
                    model: [Icons.home, Icons.briefcase, Icons.chart, Icons.notifications, Icons.person, Icons.search,
                            Icons.closeCircle, Icons.camera, Icons.lock, Icons.eye, Icons.eyeOff, Icons.arrowLeft,
                            Icons.arrowRight, Icons.chevronLeft, Icons.chevronDown, Icons.error, Icons.check, Icons.add,
                            Icons.trash, Icons.edit, Icons.refresh, Icons.more, Icons.filter, Icons.calendar, Icons.card]
                    delegate: SvgIcon { required property string modelData; objectName: "icon_" + modelData; source: modelData; size: 24 }
                }
            }
            Row {
                spacing: 16
                SvgIcon { objectName: "svgIcon30"; source: Icons.logo; size: 30; spacing: 5 }
                LogoWidget { objectName: "logoPlaceholderWidget"; tappable: true; onTapped: root.record("logo") }
                LogoWidget { objectName: "logoFileWidget"; imageFile: "qrc:/images/ebarimt.png"; imageUrl: "http://127.0.0.1:9/none.png" }
            }
            Row {
                spacing: 48
                LogoWithNamed { objectName: "logoWithNamed"; text: "НЭВТРЭХ" }
                EmptyWidget { objectName: "emptyWidget" }
            }
            CopyRight { objectName: "copyRightText"; width: parent.width }
        }
    }
}
