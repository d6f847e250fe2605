/*
 * Opens one window on the restaurant widget for the whole run and works its sheets with clicks and
 * typed keys. Before a test the state, the demo service and the restaurant list are set anew;
 * afterwards the overlays are closed and the window gets its size back, since the next test uses
 * the same window. Tests wait for an item, act on it, and then compare the texts shown with the
 * requests the service recorded. Sheets move and rows are laid out late, so the waits between
 * steps are needed for clicks to land.
 */
#include "bankInfoSheet.h"
#include "branchesSheet.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoRestaurantSettings.h"
#include "fakeMainService.h"
#include "lang.h"
#include "layoutProbe.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "recordingNavigator.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "vatInfoSheet.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// The size here is the one cleanup goes back to; change both together.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Restaurants",
    .initialItem = R"(RestaurantWidget {})",
    .overlayFollowsStack = false,
});

QString s(const char *text)
{
    // The texts of these tests are largely Cyrillic, so the bytes of the literal are read as
    // UTF-8.
    return QString::fromUtf8(text);
}

QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    // Requests keep the order in which the service lists them, so first and last in the tests mean
    // the earliest and the latest.
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}
} // namespace

// The restaurant screen's bank account, VAT and branch sheets on a window against the demo
// service: an account and a taxpayer set by taps and typing, and the branch list in its modes.
class TestRestaurantSheetsScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestRestaurantSheetsScreen()
        : ScreenHarness({.pictures = QStringLiteral("restaurantSheets")})
    {
    }

private:
    MainServiceFixture service;

    void loadMasters()
    {
        QList<Master> masters;
        for (const QJsonValue &v : service->collection(s("masters"))) {
            // A restaurant that can't be read fails the test and returns before setMasters, so the
            // provider is not handed half a list.
            const auto m = Master::fromJson(v.toObject());
            QVERIFY(m);
            masters << *m;
        }
        DataProvider::instance()->setMasters(masters);
    }

    QString textIn(const QString &name) const
    {
        QQuickItem *item = shown(name);
        // A missing item gives a marker and not an empty text, so a test that expects an empty
        // text also proves that the item is there.
        return item ? item->property("text").toString() : s("<missing>");
    }

    // Types any text (Cyrillic too) into the focused item, character by character.
    void typeText(const QString &text)
    {
        // The character travels as the text of the key event, with no key code for it, which is
        // what lets letters outside Latin through.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // The window at the size, with the restaurant's rows laid out for it.
    bool resizeTo(int width, int height)
    {
        // The window system may apply a new size later, so both sides are awaited first and then a
        // frame drawn at that size.
        window->resize(width, height);
        return QTest::qWaitFor([&] { return window->width() == width && window->height() == height; })
            && waitForFrame();
    }

    // What is wrong with how the sheet lays out: each named part lies inside the sheet's panel,
    // and every text shown on the panel fits its box (not cut short, no word wider than its box).
    QStringList layoutFaults(const QString &sheetName, const QStringList &parts) const
    {
        QStringList faults;
        // The popup's content lies inside the panel item, so the panel is reached as the content's
        // parent. A null at one step carries on to the check below.
        auto *popup = popupOf(sheetName);
        auto *content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
        QQuickItem *panel = content ? content->parentItem() : nullptr;
        if (!panel)
            return {s("no panel for ") + sheetName};
        const QRectF panelRect = LayoutProbe::sceneRect(panel);
        // The panel itself is checked against the window first: parts inside a panel that hangs
        // over the edge would still be cut off.
        const QString fault = LayoutProbe::insideWindow(panel);
        if (!fault.isEmpty())
            faults << fault;
        for (const QString &name : parts) {
            // The search starts at the panel, so an item of the same name on the page beneath is
            // not taken for the sheet's own.
            QQuickItem *part = shown(name, panel);
            if (!part) {
                // A missing part is noted and the loop goes on, so one run reports the faults
                // together.
                faults << name + s(" is not shown");
                continue;
            }
            const QString outside = LayoutProbe::inside(part, panelRect, sheetName);
            if (!outside.isEmpty())
                faults << outside;
        }
        // The walk goes level by level from the panel through its child items, and so finds texts
        // that no parts list names.
        QList<QQuickItem *> queue{panel};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            // A hidden or fully transparent item is dropped before its children are queued, which
            // leaves out everything beneath it.
            if (!item->isVisible() || item->opacity() == 0)
                continue;
            queue.append(item->childItems());
            // Text items are told by class name, as QQuickText belongs to Qt's private headers. An
            // empty text has nothing to cut off.
            if (!item->inherits("QQuickText") || item->property("text").toString().isEmpty())
                continue;
            // A text can fail both ways, too long for its own box and outside the panel, and then
            // adds two entries.
            for (const QString &textFault : {LayoutProbe::textFits(item), LayoutProbe::inside(item, panelRect, sheetName)})
                if (!textFault.isEmpty())
                    faults << textFault;
        }
        return faults;
    }

    // Clicks the shown item by that name; false when there is none.
    bool clickOn(const QString &name)
    {
        QQuickItem *item = waitFor(name);
        if (!item)
            return false;
        click(item);
        return true;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        // The window opens before there is a service or a restaurant list; init supplies both
        // before a test touches the rows.
        QVERIFY2(open(windowQml, QStringLiteral("tst_restaurantSheetsScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        // The panel test leaves the dark theme on, and the pictures of the other tests are meant
        // to be light.
        Theme::instance()->setDark(false);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoRestaurantSettings::install(*service);
        // The list is read out of the service, so the demo data has to be installed before this.
        loadMasters();
        // The screen lays out the restaurant's rows again once the list is in; a row found
        // before that would be clicked where it no longer stands.
        QVERIFY(waitFor(s("row_branches")));
        QVERIFY(waitForFrame());
    }

    void cleanup()
    {
        // A sheet left open by a test that stopped early would cover the rows the next one clicks.
        QVERIFY(closeOverlays());
        // The window's own size again, for a test that changed it and stopped early.
        QVERIFY(resizeTo(600, 900));
    }

    void aBankAccountIsSetByTapsAndTyping()
    {
        QVERIFY(waitFor(s("restaurantWidget")));
        QVERIFY(waitFor(s("row_vat_settings")));
        QVERIFY(waitForFrame());
        save(s("restaurant-screen"));

        QVERIFY(clickOn(s("row_bank_settings")));
        QVERIFY(waitOpened(s("bankInfoSheet")));
        QCOMPARE(textIn(s("bankText")), s("Хаан банк"));
        QCOMPARE(textIn(s("accountText")), s("5000123456"));
        save(s("bank-stored"));

        // TDB from the chooser: the account and its holder go.
        QVERIFY(clickOn(s("bankRow")));
        QVERIFY(waitOpened(s("banksSheet")));
        QVERIFY(waitFor(s("bankRow_2")));
        // The rows must have been drawn at their final place before a picture or a click.
        QVERIFY(waitForFrame());
        save(s("banks-chooser"));
        QVERIFY(clickOn(s("bankRow_2")));
        QTRY_COMPARE(textIn(s("bankText")), s("Худалдаа хөгжлийн банк"));
        // Another bank makes the old number meaningless. Both texts must be empty but still shown,
        // and the save button must go inactive.
        QCOMPARE(textIn(s("accountText")), QString());
        QCOMPARE(textIn(s("holderText")), QString());
        // The pointer is used again after the text sheet has closed, which works because the bank
        // sheet stays open beneath it.
        QQuickItem *saveButton = shown(s("saveButton"));
        QVERIFY(saveButton);
        QCOMPARE(saveButton->property("isActive").toBool(), false);

        // The number typed on the text sheet is looked up and names its holder.
        QVERIFY(waitSettled());
        QVERIFY(clickOn(s("accountRow")));
        QVERIFY(waitOpened(s("textFieldSheet")));
        QQuickItem *field = waitFor(s("textFieldSheetField"));
        QVERIFY(field);
        // Typed keys go to the item with focus, so the field is given it before typing.
        field->forceActiveFocus();
        type(s("499012345"));
        QVERIFY(clickOn(s("sheetSave")));
        // The holder's name comes from the service's answer to the lookup, so it is awaited; the
        // account number next to it can then be read at once.
        QTRY_COMPARE(textIn(s("holderText")), s("Демо Эзэмшигч"));
        QCOMPARE(textIn(s("accountText")), s("499012345"));
        // The button is active before a password has been typed, so its state follows the account
        // and not the password.
        QTRY_VERIFY(saveButton->property("isActive").toBool());
        QVERIFY(waitSettled());

        QQuickItem *password = waitFor(s("passwordField"));
        QVERIFY(password);
        // The named item wraps the real input, which it hands out as its field property; the focus
        // has to go to that inner item.
        auto *passwordInput = password->property("field").value<QQuickItem *>();
        QVERIFY(passwordInput);
        passwordInput->forceActiveFocus();
        type(s("nuuts-1234"));
        QTRY_COMPARE(password->property("text").toString(), s("nuuts-1234"));
        QVERIFY(waitForFrame());
        save(s("bank-filled"));
        click(saveButton);
        QTRY_COMPARE(calls(*service, "PUT", s("master")).size(), 1);
        const RecordedRequest put = calls(*service, "PUT", s("master")).first();
        // The bank account and the taxpayer are saved through the same PUT on "master"; the field
        // query value tells which part is meant.
        QCOMPARE(put.queryValue(s("field")), s("bankInfo"));
        // The typed 499012345 goes out with MN12 in front, as MN12499012345.
        QCOMPARE(put.json().toObject().value(s("bankAccount")).toString(), s("MN12499012345"));
        QCOMPARE(put.json().toObject().value(s("password")).toString(), s("nuuts-1234"));
        QVERIFY(waitNoOverlay());
        // The test doesn't load the list again, so the new account must have reached the provider
        // through the save itself.
        QCOMPARE(DataProvider::instance()->masters().first().bankAccount.value_or(QString()), s("MN12499012345"));

        // Opened again, it shows the account as the service keeps it.
        QVERIFY(clickOn(s("row_bank_settings")));
        QVERIFY(waitOpened(s("bankInfoSheet")));
        QCOMPARE(textIn(s("accountText")), s("MN12499012345"));
        // The password is asked for afresh on each opening and must not be filled in from the last
        // save.
        QCOMPARE(waitFor(s("passwordField"))->property("text").toString(), QString());
        save(s("bank-saved"));
    }

    void aTaxpayerIsSetByTyping()
    {
        QVERIFY(clickOn(s("row_vat_settings")));
        QVERIFY(waitOpened(s("vatInfoSheet")));
        QCOMPARE(textIn(s("entityName")), s("Демо ХХК"));
        save(s("vat-stored"));

        QVERIFY(clickOn(s("segment_individual")));
        QQuickItem *field = waitFor(s("individualField"));
        QVERIFY(field);
        // Here the sheet moves the focus to the field by itself. Keys sent before that would end
        // up elsewhere.
        QTRY_VERIFY(field->hasActiveFocus());
        typeText(s("өа01234567"));
        // No save button is clicked between the typing and this PUT: the completed register sends
        // it.
        QTRY_COMPARE(calls(*service, "PUT", s("master")).size(), 1);
        const RecordedRequest put = calls(*service, "PUT", s("master")).first();
        QCOMPARE(put.queryValue(s("field")), s("entityInfo"));
        QCOMPARE(put.json().toObject().value(s("entityCode")).toString(), DemoRestaurantSettings::individualRegister);
        QCOMPARE(put.json().toObject().value(s("entityType")).toInt(), 1);
        QTRY_COMPARE(textIn(s("entityName")), DemoRestaurantSettings::individualName);
        QCOMPARE(field->property("text").toString(), DemoRestaurantSettings::individualRegister);
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());
        save(s("vat-individual"));

        // VAT off: the taxpayer block hides; the switch saves at once.
        QQuickItem *vatSwitch = waitFor(s("vatSwitch"));
        QVERIFY(vatSwitch);
        click(vatSwitch);
        // The count includes the taxpayer's PUT from before, so the switch makes it 2 and its own
        // request is the last.
        QTRY_COMPARE(calls(*service, "PUT", s("master")).size(), 2);
        QCOMPARE(calls(*service, "PUT", s("master")).last().queryValue(s("field")), s("giveVat"));
        QTRY_VERIFY(!shown(s("entityBlock")));
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());
        save(s("vat-off"));
    }

    // On the program's landscape windows the sheets are 640 wide: their rows, fields and buttons
    // lie inside the sheet and every text on them shows whole.
    void sheetsFitTheirPanel_data()
    {
        // The parts column names the items that must lie inside the panel; its texts are checked
        // whether named or not.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("parts");
        const QStringList bank{s("bankRow"), s("accountRow"), s("holderRow"), s("passwordField"), s("saveButton")};
        // The company field is listed and the individual one is not, because the demo restaurant's
        // taxpayer is a company.
        const QStringList vat{s("vatRow"), s("entitySegments"), s("segment_company"), s("segment_individual"),
                              s("companyField"), s("entityName")};
        QTest::newRow("bank 1024x768") << s("bankInfoSheet") << 1024 << 768 << bank;
        QTest::newRow("bank 1280x800") << s("bankInfoSheet") << 1280 << 800 << bank;
        QTest::newRow("vat 1024x768") << s("vatInfoSheet") << 1024 << 768 << vat;
        QTest::newRow("vat 1280x800") << s("vatInfoSheet") << 1280 << 800 << vat;
    }

    void sheetsFitTheirPanel()
    {
        QFETCH(QString, sheet);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QStringList, parts);
        // A warning that names a QML file and line, such as "Sheet.qml:12", now fails this row. It
        // is set before the sheet opens, so that warnings from its creation count.
        QTest::failOnWarning(QRegularExpression(s("\\.qml:\\d+")));
        // The window takes its size before the sheet opens, so the sheet is laid out for that size
        // from the start.
        QVERIFY(resizeTo(width, height));
        // The demo restaurant: a bank account and a company taxpayer with VAT on.
        const Master master = DataProvider::instance()->masters().first();
        // With VAT off the taxpayer block is hidden, and its parts would be reported as missing
        // for a reason that has nothing to do with layout.
        QVERIFY(master.giveVat);
        // The sheets are opened by their functions and not through the rows, and their results are
        // ignored, as just the layout matters here.
        if (sheet == s("bankInfoSheet"))
            Lifetime::deliver(bankInfoModal(master), this, [](const QString &) {});
        else
            Lifetime::deliver(vatInfoModal(master), this, [] {});
        QVERIFY(waitOpened(sheet));
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());
        // The faults are gathered now but judged at the end, so that both pictures are saved even
        // when the layout is wrong. The check itself sees the light theme.
        const QStringList faults = layoutFaults(sheet, parts);
        // The picture's name carries the row, for example bankInfoSheet-1024x768.
        save(s("%1-%2x%3").arg(sheet).arg(width).arg(height));
        Theme::instance()->setDark(true);
        QVERIFY(waitForFrame());
        save(s("%1-%2x%3-dark").arg(sheet).arg(width).arg(height));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theBranchListInItsModes()
    {
        // It has to exist before the clicks, as it records the pages they open.
        RecordingNavigator navigator;
        QVERIFY(clickOn(s("row_branches")));
        QVERIFY(waitOpened(s("branchesSheet")));
        QVERIFY(waitFor(s("branchRow_1")));
        QVERIFY(waitFor(s("createBranchButton")));
        QCOMPARE(service->requestsTo(s("branches")).last().queryValue(s("masterId")), s("M1"));
        QVERIFY(waitForFrame());
        save(s("branches-editing"));
        // Row numbers start at 0, so branchRow_1 is the second branch, B2. In this mode a click
        // opens its page and leaves the sheet up, which the next click on the create button relies
        // on.
        QVERIFY(clickOn(s("branchRow_1")));
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().arguments.value(s("branchId")).toString(), s("B2"));
        QVERIFY(clickOn(s("createBranchButton")));
        QCOMPARE(navigator.opened.size(), 2);
        QCOMPARE(navigator.opened.last().arguments.value(s("isNew")), QVariant(true));
        QVERIFY(closeOverlays());

        // The public list's menu mode: hours, the restaurant's name, no create button.
        Branch night;
        // This branch gets no hours, which the list must show as open at all times; the other one,
        // from 9 to 22, must read 09:00-22:00.
        night.id = s("N1");
        night.name = s("Шөнийн салбар");
        Branch day;
        day.id = s("N2");
        day.name = s("Өдрийн салбар");
        day.openHour = std::chrono::hours(9);
        day.closedHour = std::chrono::hours(22);
        BranchesModalOptions menu;
        menu.branches = {night, day};
        menu.isShowMenu = true;
        menu.isShowTimes = true;
        menu.isShowCreateButton = false;
        menu.subTitle = s("Шөнийн пицца");
        // The task is kept while the sheet is open, because its result arrives once the sheet
        // closes.
        auto sheet = branchesModal(s("M3"), menu);
        QVERIFY(waitOpened(s("branchesSheet")));
        QVERIFY(waitFor(s("branchRow_1")));
        QVERIFY(!shown(s("createBranchButton")));
        QQuickItem *first = shown(s("branchRow_0"));
        QVERIFY(first);
        QCOMPARE(first->property("note").toString(), Lang::get(s("always_open")));
        QCOMPARE(shown(s("branchRow_1"))->property("note").toString(), s("09:00-22:00"));
        QVERIFY(waitForFrame());
        save(s("branches-menu"));
        QVERIFY(closeOverlays());
        const auto dismissed = TestSupport::await(std::move(sheet));
        // Two levels are checked: the outer value says that the task ended in time, and the empty
        // inner one says that no branch was chosen.
        QVERIFY(dismissed && !dismissed->has_value());

        // The choose mode: the radio mark on the chosen branch.
        BranchesModalOptions choose;
        choose.isChoose = true;
        choose.chosenId = s("B2");
        choose.isShowCreateButton = false;
        auto chooser = branchesModal(s("M1"), choose);
        QVERIFY(waitOpened(s("branchesSheet")));
        QVERIFY(waitFor(s("branchRow_1")));
        QVERIFY(waitForFrame());
        save(s("branches-choose"));
        QQuickItem *mark = shown(s("radioOn"));
        QVERIFY(mark);
        QQuickItem *secondRow = shown(s("branchRow_1"));
        // Finding a mark is not enough; it must lie inside the second row, which is B2, the chosen
        // id.
        QVERIFY(secondRow && secondRow->isAncestorOf(mark));
        // The row clicked is not the marked one, so the result B1 must come from the click and not
        // from the earlier choice.
        QVERIFY(clickOn(s("branchRow_0")));
        QVERIFY(waitNoOverlay());
        const auto chosen = TestSupport::await(std::move(chooser));
        QVERIFY(chosen && chosen->has_value());
        QCOMPARE((*chosen)->id, s("B1"));
    }
};

QTEST_MAIN(TestRestaurantSheetsScreen)
#include "tst_restaurantSheetsScreen.moc"
