/*
 * Drives the kit's rows and the program's modal sheets and dialogs in one real QML window, and
 * checks both what they draw and the answer they give back. A typical test opens a sheet through
 * the C++ function that returns a task, waits for a named item, clicks or types, then takes the
 * answer with await. The window and the singletons (Utils::state(), Preferences, LangObject,
 * DeviceHub) are shared by the whole run, so each test must end with its overlays closed and must
 * set the mode, language or table number it relies on before opening anything.
 */
#include "choiceSheets.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "filterSheets.h"
#include "lang.h"
#include "preferences.h"
#include "roleSheet.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// The page that stays under every sheet. Handlers write to lastAction, the one channel through
// which C++ learns which part of a row answered. The height of 760 matters beyond this page: the
// share checks of the language and restaurant sheets are computed from it. Each tileWidth of 532
// equals the 500 row plus 16 on both sides. Rows without an object name are there for the saved
// picture.
const QByteArray windowQml = ScreenHarness::kitWindow(1000, 760, R"(
    // The rows of the kit, as the sheets and settings pages use them.
    Flickable {
        id: rows
        objectName: "rowsPage"
        anchors.fill: parent
        contentHeight: rowsColumn.implicitHeight
        property string lastAction

        Column {
            id: rowsColumn
            x: 16
            y: 16
            width: 500
            spacing: 0
            ModalAppBar { width: 500; title: "Change language"; subTitle: "Choose the language of the program" }
            DefaultTile {
                objectName: "iconRow"
                width: 500; tileWidth: 532
                leadingType: "icon"; leadingIcon: Icons.settings
                title: "Settings"; subTitle: "Language, theme and printers"
                showTrailingIcon: true; showDivider: true
                onTapped: rows.lastAction = "tap"
                onTrailingTapped: rows.lastAction = "trailing"
            }
            DefaultTile {
                objectName: "checkRow"
                width: 500; tileWidth: 532
                leadingType: "checkBox"; isChecked: true
                title: "Print the kitchen ticket"; note: "Every order goes to the kitchen printer"
                trailingWidth: 60
                trailing: Component { MySwitch { value: true } }
            }
            DefaultTile {
                objectName: "loadingRow"
                width: 500; tileWidth: 532
                leadingType: "loading"; title: "Loading…"
                showTrailingIcon: true
                onTapped: rows.lastAction = "loadingTap"
                onTrailingTapped: rows.lastAction = "loadingTrailing"
            }
            DefaultTile {
                width: 500; tileWidth: 532
                leadingType: "networkImageFilled"; title: "No picture"
                trailingWidth: 24
                trailing: Component { RadioIcon { isSelected: false } }
            }
            DefaultTile {
                width: 500; tileWidth: 532
                leadingType: "none"; title: "Plain row"; borderStyle: "solid"; borderColor: Theme.lightGrey
                trailingWidth: 24
                trailing: Component { RadioIcon { isSelected: true } }
            }
            DefaultTileGrouped {
                objectName: "section"
                width: 500
                title: "Printers"
                collapsible: true
                initiallyExpanded: false
                onExpansionChanged: open => rows.lastAction = open ? "opened" : "closed"
                DefaultTile { width: 500; tileWidth: 532; leadingType: "icon"; leadingIcon: Icons.receipt; title: "Kitchen printer" }
            }
            PaymentMethodListTile {
                method: ({ name: "Card", imgUrl: "" })
            }
        }
    }
)");
} // namespace

// QObject has to be the first base, because moc requires that of a class with several bases.
// ScreenHarness supplies the window and the helpers that find, click, type, wait and save
// pictures.
class TestSheets : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestSheets()
        : ScreenHarness({.pictures = QStringLiteral("sheets")})
    {
    }

private:
    // Restaurants "m0", "m1", ... named "Ресторан 1", "Ресторан 2", ...
    static QList<Master> restaurants(int count)
    {
        // Ids count from 0 and names from 1, so restaurants(20).at(2) has the id "m2" and the name
        // "Ресторан 3". Tests look rows up by the same zero-based number, as in masterRow_2. A
        // count of 0 gives an empty list.
        QList<Master> masters;
        for (int i = 0; i < count; ++i) {
            Master m;
            m.id = QStringLiteral("m%1").arg(i);
            m.name = QStringLiteral("Ресторан %1").arg(i + 1);
            masters.append(m);
        }
        return masters;
    }

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    // Qt Test runs this once, before the first init(). If the window does not open, the failure
    // here makes Qt Test skip the tests, which all use the window.
    void initTestCase()
    {
        // Isolation comes before the window is opened, so that nothing the QML loads runs ahead of
        // it.
        TestSupport::isolate();
        QVERIFY2(open(windowQml, QStringLiteral("tst_sheets")), qPrintable(failure()));
    }

    // Runs once after the last test; the window stays open between tests, which is why cleanup()
    // closes overlays only.
    void cleanupTestCase()
    {
        closeWindow();
    }

    // Runs after each test, also after one that failed halfway, so a sheet left open by an early
    // return cannot cover the rows for the next test.
    void cleanup()
    {
        // The overlays go first, while the mode they were opened in still holds; only then is the
        // mode put back from the kiosk or waiter setting of a test.
        QVERIFY(closeOverlays());
        Utils::state().setAppMode(AppMode::user);
    }

    // Each click overwrites lastAction, so the order of the clicks is part of the check: every
    // expected value differs from the one before it, except where a tap must have no effect.
    void rowsDrawAndTap()
    {
        QQuickItem *page = find(QStringLiteral("rowsPage"));
        QVERIFY(page);
        // The second argument of find keeps the search inside one row. Every tile names its parts
        // alike, so a search for "tileTap" over the whole window would not say which row it hit.
        click(find(QStringLiteral("tileTap"), find(QStringLiteral("iconRow"))));
        QCOMPARE(page->property("lastAction").toString(), QStringLiteral("tap"));
        click(find(QStringLiteral("tileTrailingTap"), find(QStringLiteral("iconRow"))));
        QCOMPARE(page->property("lastAction").toString(), QStringLiteral("trailing"));
        // A loading row ignores taps; its trailing icon still answers.
        click(find(QStringLiteral("tileTap"), find(QStringLiteral("loadingRow"))));
        // Still the "trailing" left by the icon row. Had the loading row taken the tap, this would
        // read "loadingTap".
        QCOMPARE(page->property("lastAction").toString(), QStringLiteral("trailing"));
        click(find(QStringLiteral("tileTrailingTap"), find(QStringLiteral("loadingRow"))));
        QCOMPARE(page->property("lastAction").toString(), QStringLiteral("loadingTrailing"));
        // The text width: 532 − 32 − 60 − (22 + 4 + 16).
        QVERIFY(find(QStringLiteral("iconRow")));
        // That makes 398. The 60 is taken off although the row sets no trailingWidth of its own;
        // the last 42 belongs to the leading icon and its gaps.
        QCOMPARE(find(QStringLiteral("iconRow"))->property("textWidth").toDouble(), 532.0 - 32 - 60 - 42);
        // A closed section hides its rows until it is opened.
        QQuickItem *section = find(QStringLiteral("section"));
        QVERIFY(section);
        // The content is absent from the item search while closed, so finding it after the toggle
        // is what proves that the section opened.
        QVERIFY(!find(QStringLiteral("groupContent"), section));
        click(find(QStringLiteral("groupToggle"), section));
        QCOMPARE(page->property("lastAction").toString(), QStringLiteral("opened"));
        QVERIFY(find(QStringLiteral("groupContent"), section));
        save(QStringLiteral("rows"));
    }

    // Covers a wrong entry followed by a right one in the same dialog: the task must stay
    // unanswered after 4329 and finish with true only after 4321.
    void pinDialogMatchesAndShowsTheError()
    {
        // The dialog opens with this call and the task is held until the end. Awaiting it here
        // would block, since the keys that answer it are pressed further down.
        auto task = showPinDialog(QStringLiteral("4321"));
        QVERIFY(waitFor(QStringLiteral("pinFields")));
        QVERIFY(waitSettled());
        press(QStringLiteral("4329"));
        QVERIFY(waitFor(QStringLiteral("pinError")));
        // Four obscured cells.
        const QQuickItem *cells = find(QStringLiteral("pinFields"));
        QVERIFY(cells);
        int dots = 0;
        for (int i = 0; i < 4; ++i) {
            // The const_cast is needed because find takes a non-const root. A cell with no text
            // item adds 0, so a missing cell shows up as a wrong total, not as a crash.
            QQuickItem *text = find(QStringLiteral("pinCellText"), find(QStringLiteral("pinCell%1").arg(i), const_cast<QQuickItem *>(cells)));
            dots += text && text->property("text").toString() == QStringLiteral("•");
        }
        QCOMPARE(dots, 4);
        save(QStringLiteral("pin-error"));
        // The next key empties the entry and hides the error.
        press(QStringLiteral("1"));
        // The key that clears the error is not itself entered. If the 1 counted, the next three
        // keys would make 1432 and fail again; as it does not, 432 and the last 1 make 4321.
        QVERIFY(!find(QStringLiteral("pinError")));
        press(QStringLiteral("432"));
        save(QStringLiteral("pin-entry"));
        press(QStringLiteral("1"));
        // value_or(false) turns an await that ran out of time into a failure, the same as an
        // answer of false.
        QCOMPARE(await(std::move(task), 3000).value_or(false), true);
    }

    // Nothing is clicked before typing. Key events sent to a window go to the item that has the
    // focus, so this passes only if the dialog takes the focus when it opens.
    void pinDialogTakesTheKeyboard()
    {
        auto task = showPinDialog(QStringLiteral("2580"));
        QVERIFY(waitFor(QStringLiteral("pinFields")));
        QVERIFY(waitSettled());
        for (const char c : {'2', '5', '8', '0'})
            QTest::keyClick(window, c);
        QCOMPARE(await(std::move(task), 3000).value_or(false), true);
    }

    // The answer is an optional inside the optional of await. The outer one tells whether the
    // dialog finished in time, the inner one whether a number was entered or the dialog was closed
    // without one.
    void numberDialogEntersAndCancels()
    {
        auto task = showNumberDialog(Lang::get(QStringLiteral("qty")), QStringLiteral("2"), 4, QStringLiteral("ш"), false);
        QQuickItem *value = waitFor(QStringLiteral("numberDialogValue"));
        QVERIFY(value);
        QVERIFY(waitSettled());
        // The dialog starts from 2, so new digits are appended to it: the button gives 25 and the
        // keypad's 7 gives 257. The unit is only shown behind the number, and backspace removes
        // the 7, not the unit.
        click(find(QStringLiteral("numberKey_5")));
        QTest::keyClick(window, Qt::Key_7, Qt::KeypadModifier);
        QCOMPARE(value->property("text").toString(), QStringLiteral("257ш"));
        click(find(QStringLiteral("numberKey_backspace")));
        QCOMPARE(value->property("text").toString(), QStringLiteral("25ш"));
        save(QStringLiteral("number"));
        QTest::keyClick(window, Qt::Key_Return);
        const auto entered = await(std::move(task), 3000);
        QVERIFY(entered && *entered);
        // The answer comes without the unit: "25", not "25ш".
        QCOMPARE(**entered, QStringLiteral("25"));

        task = showNumberDialog(Lang::get(QStringLiteral("pay_amount")), QString(), 10, QStringLiteral("₮"), false);
        QVERIFY(waitFor(QStringLiteral("numberClose")));
        QVERIFY(waitSettled());
        click(find(QStringLiteral("numberClose")));
        const auto closed = await(std::move(task), 3000);
        QVERIFY(closed);
        // Closed with the cross: the task has finished, but it holds no number.
        QVERIFY(!*closed);
    }

    // The typed number reaches the caller by two ways: the task only says true, and the number
    // itself is read from the shared state.
    void conusDialogStoresTheNumberOnAKiosk()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        // Emptied first, so that the 12 compared at the end can only come from this dialog.
        Utils::state().setOrderTableNo({});
        auto task = showConusNumberDialog(1, 150, false);
        QVERIFY(waitFor(QStringLiteral("kioskNumbers")));
        QVERIFY(waitSettled());
        press(QStringLiteral("12"));
        QVERIFY(find(QStringLiteral("kioskNumberText")));
        QCOMPARE(find(QStringLiteral("kioskNumberText"))->property("text").toString(), QStringLiteral("12"));
        QVERIFY(!find(QStringLiteral("conusError")));
        save(QStringLiteral("conus-kiosk"));
        click(find(QStringLiteral("conusDone")));
        QCOMPARE(await(std::move(task), 3000).value_or(false), true);
        QCOMPARE(Utils::state().orderTableNo(), QStringLiteral("12"));
    }

    // The mode is kiosk here as well, yet the other layout must appear: the last argument chooses
    // it, not the mode.
    void conusDialogOnACashDeskShowsDigitBoxesAndTheError()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        // A known number stored beforehand lets the last check tell a cancelled dialog from one
        // that wrote its entry: after the 2 is typed and the dialog closed, 5 must still be there.
        Utils::state().setOrderTableNo(QStringLiteral("5"));
        auto task = showConusNumberDialog(1, 9, true);
        QVERIFY(waitFor(QStringLiteral("conusNumbers")));
        QVERIFY(!find(QStringLiteral("kioskNumbers")));
        QVERIFY(waitSettled());
        press(QStringLiteral("2"));
        QVERIFY(waitFor(QStringLiteral("conusError")));
        QVERIFY(find(QStringLiteral("conusDigit1")));
        save(QStringLiteral("conus-error"));
        click(find(QStringLiteral("conusClose")));
        // The fallback is true because false is expected; with value_or(false) a dialog that never
        // closed would pass.
        QCOMPARE(await(std::move(task), 3000).value_or(true), false);
        QCOMPARE(Utils::state().orderTableNo(), QStringLiteral("5"));
    }

    void languageSheetStoresAndSwitches()
    {
        // Set explicitly, because the checks below depend on which row is the current one and on
        // the language in which "english" is translated.
        LangObject::instance()->setLanguage(QStringLiteral("mn"));
        // The spy has to exist before the choice is made, as it records only signals sent after
        // its creation.
        QSignalSpy told(ChoiceSheets::instance(), &ChoiceSheets::languageChosen);
        auto task = languageModal();
        QVERIFY(waitFor(QStringLiteral("languageRow_en")));
        // The current language has no subtitle; English shows the translation of "english".
        QQuickItem *mn = find(QStringLiteral("languageRow_mn"));
        QVERIFY(mn);
        QVERIFY(!find(QStringLiteral("tileSubTitle"), mn));
        QVERIFY(find(QStringLiteral("languageRow_en")));
        QVERIFY(find(QStringLiteral("tileSubTitle"), find(QStringLiteral("languageRow_en"))));
        QCOMPARE(find(QStringLiteral("tileSubTitle"), find(QStringLiteral("languageRow_en")))->property("text").toString(),
                 Lang::get(QStringLiteral("english")));
        QVERIFY(find(QStringLiteral("radioOn"), mn));
        // Three languages: (72 × 3 + 76 + 16) / 760 of the sheet host's height.
        QObject *sheet = popupOf(QStringLiteral("languageSheet"));
        QVERIFY(sheet);
        // 308 / 760 is about 0.405. The share is computed in QML from floating-point numbers,
        // hence a tolerance in place of equality.
        QVERIFY(qAbs(sheet->property("share").toDouble() - 308.0 / 760.0) < 1e-9);
        save(QStringLiteral("language"));
        click(find(QStringLiteral("tileTap"), find(QStringLiteral("languageRow_en"))));
        // Checks only that the sheet finished; the choice itself is read below from the four
        // places that must agree: the stored preference, LangObject, the shared state and the
        // signal.
        QVERIFY(await(std::move(task), 3000));
        QCOMPARE(Preferences::instance().getString(QStringLiteral("language")), QStringLiteral("en"));
        QCOMPARE(LangObject::instance()->language(), QStringLiteral("en"));
        QCOMPARE(Utils::state().langCode(), QStringLiteral("en"));
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().first().toString(), QStringLiteral("en"));
        // LangObject lives as long as the process, so the language is put back for the tests that
        // follow.
        LangObject::instance()->setLanguage(QStringLiteral("mn"));
    }

    void masterSheetGivesTheChosenRestaurant()
    {
        const QList<Master> masters = restaurants(20);
        auto task = masterModal(masters.at(2), masters);
        QVERIFY(waitFor(QStringLiteral("masterRow_1")));
        QVERIFY(find(QStringLiteral("radioOn"), find(QStringLiteral("masterRow_2"))));
        QVERIFY(find(QStringLiteral("radioOff"), find(QStringLiteral("masterRow_1"))));
        // Twenty rows (1,376) over a 760 window: the cap.
        QVERIFY(popupOf(QStringLiteral("masterSheet")));
        // The rows, with the 96 pixels of header and padding, would need a share of about 1.81.
        // The sheet stops at 0.95 of the window, which is 722 pixels, and the list scrolls inside
        // it.
        QCOMPARE(popupOf(QStringLiteral("masterSheet"))->property("share").toDouble(), 0.95);
        save(QStringLiteral("master"));
        click(find(QStringLiteral("tileTap"), find(QStringLiteral("masterRow_1"))));
        const auto chosen = await(std::move(task), 3000);
        QVERIFY(chosen.has_value() && chosen->has_value());
        QCOMPARE((*chosen)->id, QStringLiteral("m1"));

        // Dismissed: none.
        QVERIFY(waitNoOverlay());
        // A restaurant that is not in the list must leave every row unselected, not mark the first
        // one.
        Master stranger;
        stranger.id = QStringLiteral("other");
        task = masterModal(stranger, masters.mid(0, 3));
        QVERIFY(waitFor(QStringLiteral("masterRow_0")));
        QVERIFY(!find(QStringLiteral("radioOn"), find(QStringLiteral("sheetList"))));
        QVERIFY(closeOverlays());
        const auto none = await(std::move(task), 3000);
        // A dismissed sheet still finishes its task, with an empty inner value; an empty outer
        // value would mean that it never finished.
        QVERIFY(none.has_value() && !none->has_value());
    }


    // Two drags on one sheet take the two possible ways: the first ends above the limit of two
    // thirds and leaves the sheet open but lower, the second goes below it and closes the sheet.
    void listSheetsDragDownToTwoThirdsAndClose()
    {
        const QList<Master> masters = restaurants(6);
        auto task = masterModal(masters.at(0), masters);
        QVERIFY(waitFor(QStringLiteral("masterRow_0")));
        QVERIFY(waitSettled());
        QVERIFY(popupOf(QStringLiteral("masterSheet")));
        // The popup is not an item itself, so the search for its header needs the content item as
        // its root, while height and visible are read from the popup.
        auto *sheet = qobject_cast<QQuickItem *>(popupOf(QStringLiteral("masterSheet"))->property("contentItem").value<QObject *>());
        QVERIFY(sheet);
        QObject *popup = popupOf(QStringLiteral("masterSheet"));
        QVERIFY(popup);
        const double full = popup->property("height").toDouble();
        // 480 pixels, a share of about 0.63, which is below the cap of 0.95, so the sheet is as
        // tall as its content.
        QCOMPARE(full, (64.0 * 6 + 80 + 16));
        // Drag the header down by steps.
        auto drag = [this](QPointF from, double by, bool release) {
            QPoint at = from.toPoint();
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            for (int step = 1; step <= 20; ++step) {
                // The pointer travels in 20 equal steps, 5 pixels each for a drag of 100. A single
                // jump would not look like a drag to the handlers. Offsets count from the press
                // point, so rounding does not add up.
                QTest::mouseMove(window, at + QPoint(0, int(by * step / 20)));
                // The drag's pace (a few milliseconds a step), not a wait for a result.
                QTest::qWait(5);
            }
            if (release)
                QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(0, int(by)));
        };
        QQuickItem *header = find(QStringLiteral("modalAppBar"), sheet);
        QVERIFY(header);
        // Taken in scene coordinates, which are those of the window that gets the mouse events.
        const QPointF grip = header->mapToScene(QPointF(header->width() / 2, 20));
        drag(grip, 100, true);
        // The goal is 380, above the limit of 320 (two thirds of 480), so the sheet stays open.
        // The 12 pixels allow for the distance a drag needs before it is recognised.
        QTRY_VERIFY2(qAbs(popup->property("height").toDouble() - (full - 100)) < 12,
                     qPrintable(QString::number(popup->property("height").toDouble())));
        QVERIFY(waitSettled());
        QVERIFY(popup->property("visible").toBool());
        // It never gets smaller than two thirds; pulled on, it closes with no answer.
        const QPointF grip2 = header->mapToScene(QPointF(header->width() / 2, 20));
        // The grip is measured again because the header has moved down with the first drag. From
        // about 380, another 300 would leave 80, far under 320, so the sheet closes.
        drag(grip2, 300, true);
        const auto none = await(std::move(task), 3000);
        QVERIFY(none.has_value() && !none->has_value());

        // The filter list sheets are dragged the same way.
        QVERIFY(waitNoOverlay());
        auto period = dateFilterModal(1);
        QVERIFY(waitFor(QStringLiteral("filterRow_0")));
        QVERIFY(waitSettled());
        QObject *filter = popupOf(QStringLiteral("dateFilterSheet"));
        QVERIFY(filter);
        auto *filterContent = qobject_cast<QQuickItem *>(filter->property("contentItem").value<QObject *>());
        QVERIFY(filterContent);
        QQuickItem *filterHeader = find(QStringLiteral("modalAppBar"), filterContent);
        QVERIFY(filterHeader);
        drag(filterHeader->mapToScene(QPointF(filterHeader->width() / 2, 8)), 320, true);
        const auto dismissed = await(std::move(period), 3000);
        QVERIFY(dismissed.has_value() && !dismissed->has_value());
    }

    // Roles come from a fake service through the real DeviceHub, so the sheet, its question and
    // the hub's signal are tested together.
    void roleSheetSwitchesTheModeAndFollowsTheHub()
    {
        FakeMainService service;
        QVERIFY(TestSupport::serve(service));
        auto loadRoles = [&service](const QList<BranchMemberType> &types) {
            QJsonArray roles;
            // The id uses the size before the append, so the first role is "role-0", in step with
            // the sheet's row numbers: here 0 is kiosk, 1 is waiter and 2 is chef.
            for (BranchMemberType type : types) {
                roles.append(QJsonObject{{"id", QStringLiteral("role-%1").arg(roles.size())}, {"branchId", "b"},
                                         {"memberId", "m"}, {"deviceId", "d"}, {"name", QJsonValue::Null},
                                         {"memberType", enumIndex(type)}, {"lang", "mn"}, {"pin", "1234"}});
            }
            // The reply must be scripted before reqMembers sends its request. Each call replaces
            // the hub's roles, and an empty list is a valid reply.
            service.script("POST", QStringLiteral("device/members"), FakeReply::envelope(roles));
            return await(DeviceHub::instance()->reqMembers()).value_or(MyResult()).status;
        };
        QVERIFY(loadRoles({BranchMemberType::kiosk, BranchMemberType::waiter, BranchMemberType::chef}));
        // Makes row 1 the current role. It comes before the connection below, so this switch is
        // not counted in `switched`.
        await(DeviceHub::instance()->changeAppMode(AppMode::waiter));
        QList<AppMode> switched;
        const auto told = connect(DeviceHub::instance(), &DeviceHub::appModeSwitched, this,
                                  [&switched](AppMode mode) { switched << mode; });

        auto task = deviceMembersModal();
        QVERIFY(waitFor(QStringLiteral("roleRow_2")));
        QVERIFY(find(QStringLiteral("radioOn"), find(QStringLiteral("roleRow_1"))));
        QVERIFY(find(QStringLiteral("radioOff"), find(QStringLiteral("roleRow_0"))));
        QVERIFY(waitSettled());
        save(QStringLiteral("roles"));
        // The current role does nothing; another asks first, and "no" keeps everything.
        click(find(QStringLiteral("tileTap"), find(QStringLiteral("roleRow_1"))));
        // Nothing may open: the bounded wait is the check.
        QVERIFY(!waitFor(QStringLiteral("yesButton"), 300));
        click(find(QStringLiteral("tileTap"), find(QStringLiteral("roleRow_0"))));
        QVERIFY(waitFor(QStringLiteral("noButton")));
        QVERIFY(waitSettled());
        save(QStringLiteral("roles-question"));
        click(find(QStringLiteral("noButton")));
        // The question closes with a delay, so its going is waited for; the checks after it then
        // see the role sheet alone.
        QTRY_VERIFY(!shown(QStringLiteral("noButton")));
        QVERIFY(waitSettled());
        QVERIFY(switched.isEmpty());
        QVERIFY(find(QStringLiteral("roleRow_0")));
        // "yes" switches to kiosk and closes the sheet.
        click(find(QStringLiteral("tileTap"), find(QStringLiteral("roleRow_0"))));
        QVERIFY(waitFor(QStringLiteral("yesButton")));
        QVERIFY(waitSettled());
        click(find(QStringLiteral("yesButton")));
        QVERIFY(await(std::move(task), 3000));
        // Comparing the whole list also proves that the switch was announced exactly once.
        QCOMPARE(switched, QList<AppMode>{AppMode::kiosk});
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);

        // A hub update that removes the last role closes an open sheet.
        QVERIFY(waitNoOverlay());
        task = deviceMembersModal();
        QVERIFY(waitFor(QStringLiteral("roleRow_0")));
        // The sheet is open and nobody touches it; the update from the hub alone must finish its
        // task.
        QVERIFY(loadRoles({}));
        QVERIFY(await(std::move(task), 3000));
        // The lambda holds a reference to the local `switched`, while the connection is bound to
        // the test object and would outlive this function. Without this line a later mode switch
        // would write to a dead list.
        disconnect(told);
    }
};

// Supplies main() with an application object, which the window needs. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
