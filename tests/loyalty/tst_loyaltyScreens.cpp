/*
 * Drives the loyalty pages in one real window against a demo service and checks their texts, the
 * requests they cause and the sheets they open. The window and the service start once and serve
 * every test, while init and cleanup renew the shared state, the clock and the overlays around
 * each test or data row. A test puts a page on the stack with show, waits for it, then acts on
 * items it finds by object name. Loading is asynchronous, so nearly every step waits for its
 * result before the next one acts on it.
 */
#include "dataProvider.h"
#include "demoData.h"
#include "converters.h"
#include "demoLoyalty.h"
#include "discountEditorModel.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "loyaltyScreens.h"
#include "master.h"
#include "pickerSheets.h"
#include "restaurantRoads.h"
#include "routePages.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// Expected texts hold Cyrillic letters and the ₮ sign, so the literals are read as UTF-8; a
// Latin-1 conversion would garble them and every such comparison would fail.
QString s(const char *text) { return QString::fromUtf8(text); }

// The tests call back() by its name through invokeMethod, so a renamed function is noticed only at
// run time. The immediate pop skips the transition.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 800,
    .height = 900,
    .items = R"(    function back() {
        stack.pop(StackView.Immediate)
    }
)",
});

// The tests enter at these three pages by resource address; the detail and creation pages are
// reached only by tapping, as a user would.
const QString menuPage = QStringLiteral("qrc:/Vurn/Loyalty/qml/LoyaltyWidget.qml");
const QString couponPage = QStringLiteral("qrc:/Vurn/Loyalty/qml/Coupon.qml");
const QString discountsPage = QStringLiteral("qrc:/Vurn/Loyalty/qml/Discounts.qml");
} // namespace

// The loyalty pages in a window against the demo service: the menu, the batches, a batch's cards
// with the state sheet, the creation form with its branch choice, the discounts and a discount's
// form with its weekday and time dialogs; and the empty lists reloading when pulled.
class TestLoyaltyScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestLoyaltyScreens() : ScreenHarness({.pictures = QStringLiteral("loyalty")}) {}

private:
    MainServiceFixture service;
    // Lives from init to cleanup, so each test has its own instance. The date expected in a new
    // discount's form depends on it.
    std::unique_ptr<FixedClock> clock;

    // Gives an empty name when the stack holds no page, so a waiting comparison simply fails and
    // is tried again.
    QString pageName() const { return page() ? page()->objectName() : QString(); }

    // Waits until that page is on top and the stack has ended its transition.
    bool onPage(const QString &name) const
    {
        // The name alone is not enough: the new page can be current while the stack still slides
        // it in, and a click would then miss its moving target. Gives false after five seconds, so
        // callers wrap it in QVERIFY.
        return QTest::qWaitFor([this, name] {
            QQuickItem *stack = find(s("stack"));
            return pageName() == name && stack && !stack->property("busy").toBool();
        }, 5000);
    }

    void show(const QString &url, const QVariantMap &properties)
    {
        // QML functions take their untyped parameters as QVariant, so both arguments are wrapped
        // as such. The call's own result is not looked at; a page that does not open shows up in
        // the wait that follows.
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, url), Q_ARG(QVariant, properties));
    }

    // Taps a row (its tile's tap area).
    bool tapRow(const QString &name)
    {
        // A true result means only that the click was sent, so callers still wait for what it
        // opens.
        QQuickItem *row = waitFor(name);
        if (!row)
            return false;
        // The tap area has the same name in each row, so it is searched for inside this row and
        // not in the whole window.
        QQuickItem *tap = find(s("tileTap"), row);
        if (!tap)
            return false;
        click(tap);
        return true;
    }

    // The owner's restaurants with their branches in the shared state.
    bool loadMasters()
    {
        const auto read = await(Master::requestMasters());
        // A missing reply, a refused one, an unreadable one and an empty list all end in false,
        // and the shared state is written only after these checks.
        const std::optional<QList<Master>> masters = read && read->status ? dataToMasters(*read) : std::nullopt;
        if (!masters || masters->isEmpty())
            return false;
        DataProvider::instance()->setMasters(*masters);
        return true;
    }

    QString rowValue(const QString &name) const
    {
        // A row that is absent or has no value item gives a marker text instead of an empty one,
        // so a failed comparison tells a missing row from a blank value.
        QQuickItem *row = shown(name);
        QQuickItem *value = row ? find(s("rowValue"), row) : nullptr;
        return value ? value->property("text").toString() : s("<missing>");
    }

private slots:
    void initTestCase()
    {
        // The order matters: isolation comes before anything that could touch settings or the
        // network, and the data is in place before the window opens. A failure here makes Qt Test
        // skip all the tests.
        TestSupport::isolate();
        QVERIFY(service.start());
        QString error;
        QVERIFY2(DemoData::install(*service, &error), qPrintable(error));
        DemoLoyalty::install(*service);
        // Shortens the loading overlay's closing delay, which the waits for a clear window would
        // otherwise sit through again and again.
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_loyaltyScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // Each route of the loyalty pages finds its page, in C++ and through the QML singleton's
    // constant, and the page compiles; another route finds none.
    void routesFindTheirPages_data()
    {
        // The constant is the property's name in the QML singleton and the file is the page
        // expected for the route; both are left empty in the row that expects no page.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("file");
        QTest::newRow("menu") << LoyaltyScreens::Route::menu << s("menu") << s("LoyaltyWidget.qml");
        // The restaurant screen pushes the menu by its route.
        QTest::newRow("restaurant's loyalty") << RestaurantRoads::route(RestaurantRoads::Page::loyalty) << s("menu")
                                              << s("LoyaltyWidget.qml");
        QTest::newRow("discounts") << LoyaltyScreens::Route::discounts << s("discounts") << s("Discounts.qml");
        QTest::newRow("coupons") << LoyaltyScreens::Route::coupons << s("coupons") << s("Coupon.qml");
        QTest::newRow("discount create") << LoyaltyScreens::Route::discountCreate << s("discountCreate")
                                         << s("DiscountCreate.qml");
        QTest::newRow("discount detail") << LoyaltyScreens::Route::discountDetail << s("discountDetail")
                                         << s("DiscountDetail.qml");
        QTest::newRow("coupon create") << LoyaltyScreens::Route::couponCreate << s("couponCreate") << s("CouponCreate.qml");
        QTest::newRow("coupon detail") << LoyaltyScreens::Route::couponDetail << s("couponDetail") << s("CouponDetail.qml");
        QTest::newRow("elsewhere") << s("Elsewhere") << QString() << QString();
    }

    void routesFindTheirPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, constant);
        QFETCH(QString, file);
        // An empty text means the route, the constant and the page agree; otherwise the text
        // becomes the failure message. The window's own engine is used, so the pages compile with
        // the imports they have on screen.
        const QString fault = RoutePages::fault(qmlEngine(window), &LoyaltyScreens::forRoute, QStringLiteral("Vurn.Loyalty"),
                                                QStringLiteral("LoyaltyScreens"), route, constant, file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void init()
    {
        // Qt Test runs this before each data row too. The theme is set back to light so that the
        // pictures do not depend on which test ran before.
        TestSupport::freshState();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(9, 41)));
        Theme::instance()->setDark(false);
    }

    void cleanup()
    {
        // Runs after a failed test as well, so a sheet left open by a broken step does not cover
        // the next test's page.
        QVERIFY(closeOverlays());
        clock.reset();
    }

    // One continuous walk in which each step starts from the page and state the previous one left,
    // so the steps cannot be reordered freely. A failed check ends the walk there.
    void giftCardPages()
    {
        show(menuPage, {{s("masterId"), s("M1")}});
        QVERIFY(onPage(s("loyaltyWidget")));
        QVERIFY(waitFor(s("loyaltyCoupons")));
        // A picture is taken only after a frame has been drawn, or it could show the state before
        // the last change.
        QVERIFY(waitForFrame());
        save(s("menu"));

        // The batches.
        QVERIFY(tapRow(s("loyaltyCoupons")));
        QVERIFY(onPage(s("coupon")));
        QQuickItem *first = waitFor(s("couponRow_0"), 5000);
        QVERIFY(first);
        QVERIFY(waitFor(s("couponRow_2")));
        // Translated words are looked up through Lang, so the test follows the translations, while
        // amounts, dates and branch names are literals taken from the demo data.
        QCOMPARE(first->property("title").toString(), Lang::get(s("coupon")) + s("(100к) 12ш"));
        QCOMPARE(first->property("valueText").toString(), Lang::get(s("all_branches")));
        QQuickItem *second = shown(s("couponRow_1"));
        QVERIFY(second);
        // A batch limited to some branches lists them one per line, where the first batch shows
        // the single text for all branches.
        QCOMPARE(second->property("valueText").toString(), s("Төв салбар\nЗайсан салбар"));
        QCOMPARE(second->property("subTitle").toString(), s("2026.11.01 - 2027.02.28"));
        // Rows can be drawn before the model ends its load, so the picture waits for that too.
        QTRY_VERIFY(!page()->property("model").value<QObject *>()->property("busy").toBool());
        QVERIFY(waitForFrame());
        save(s("coupons"));

        // A row swiped open shows its delete action.
        QObject *swipe = second->property("swipe").value<QObject *>();
        QVERIFY(swipe);
        // The swipe is opened by an expression in the row's own QML context, where
        // SwipeDelegate.Right can be resolved, instead of by a simulated drag. Errors in such an
        // expression are only recorded, hence the check after it.
        QQmlExpression opening(qmlContext(second), second, s("swipe.open(SwipeDelegate.Right)"));
        opening.evaluate();
        QVERIFY2(!opening.hasError(), qPrintable(opening.error().toString()));
        QQuickItem *deleteAction = waitFor(s("rowDelete"));
        QVERIFY(deleteAction);
        // The swipe is complete only when the row has come to rest; a click during the movement
        // could miss the delete action.
        QTRY_VERIFY(swipe->property("complete").toBool());
        QVERIFY(waitForFrame());
        save(s("coupons-swiped"));
        click(deleteAction);
        QVERIFY(waitFor(s("yesButton")));
        QVERIFY(waitSettled());
        save(s("coupons-delete-question"));
        QVERIFY(closeOverlays());
        // The question was closed without a yes, so nothing may have been deleted: the last
        // request to this path is still the GET that loaded the batches.
        QCOMPARE(service->requestsTo(s("giftcard/group")).last().method, QByteArray("GET"));

        // The cards of the second batch: every state, one unknown.
        QVERIFY(tapRow(s("couponRow_1")));
        QVERIFY(onPage(s("couponDetail")));
        // Rows count from 0, so row 7 is the eighth card, and the total of 8 then confirms that no
        // more are reported.
        QVERIFY(waitFor(s("cardRow_7"), 5000));
        QCOMPARE(textOf(s("cardCount")), s("нийт илэрц: 8"));
        QCOMPARE(shown(s("cardRow_7"))->property("subTitle").toString(), Lang::get(s("none")));
        QVERIFY(waitForFrame());
        save(s("cards"));
        // A long press marks the card instead of opening anything, and the actions for marked
        // cards appear with it.
        longPress(find(s("tileTap"), shown(s("cardRow_0"))));
        QTRY_VERIFY(shown(s("cardChangeState")));
        QVERIFY(shown(s("cardSelectAll")));
        QVERIFY(waitForFrame());
        save(s("cards-marked"));
        // The state sheet of the change, without its clear button.
        click(shown(s("cardChangeState")));
        QVERIFY(waitOpened(s("couponStatusSheet")));
        // The same sheet serves both the state change and the filter. The clear button tells them
        // apart: absent here, present when filtering.
        QVERIFY(!shown(s("statusClear")));
        save(s("cards-state-sheet"));
        QVERIFY(closeOverlays());
        // The filter: the used cards.
        click(shown(s("couponFilter")));
        QVERIFY(waitOpened(s("couponStatusSheet")));
        QVERIFY(shown(s("statusClear")));
        QVERIFY(tapRow(s("statusRow_2")));
        // The tap on a state applies the filter without a confirming button: the total falls from
        // 8 to 2 and the sheet closes by itself.
        QTRY_COMPARE(textOf(s("cardCount")), s("нийт илэрц: 2"));
        QVERIFY(waitNoOverlay());
        QVERIFY(waitForFrame());
        save(s("cards-used"));

        // The creation form and its branch choice: the restaurant's two branches.
        QMetaObject::invokeMethod(window, "back");
        QVERIFY(onPage(s("coupon")));
        click(shown(s("couponAdd")));
        QVERIFY(onPage(s("couponCreate")));
        QVERIFY(waitFor(s("couponQty")));
        // With no branch chosen the form reads as all branches, not as an empty value.
        QCOMPARE(rowValue(s("couponBranches")), Lang::get(s("all_branches")));
        QCOMPARE(rowValue(s("couponAmount")), s("0₮"));
        QVERIFY(waitForFrame());
        save(s("create"));
        // The catalogue's branch picker over the restaurant's branches, as the restaurant screen
        // left them in the shared state.
        QVERIFY(loadMasters());
        QVERIFY(tapRow(s("couponBranches")));
        QVERIFY(waitOpened(s("branchPickerSheet")));
        QQuickItem *list = waitFor(s("branchPickerList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QVERIFY(tapRow(s("branchPickerRow_1")));
        QVERIFY(waitForFrame());
        save(s("create-branches"));
        click(shown(s("branchPickerChoose")));
        QVERIFY(waitNoOverlay());
        // The choice counts only once confirmed. Row 1 is the second of the two branches, and its
        // name replaces the text for all branches.
        QTRY_COMPARE(rowValue(s("couponBranches")), s("Зайсан салбар"));
        QVERIFY(waitForFrame());
        save(s("create-filled"));
    }

    // Walks from the list to a discount's form, changes its weekdays and start time through the
    // dialogs, then opens an empty form. Nothing is saved, so the edits are checked in the form
    // alone.
    void discountPages()
    {
        show(discountsPage, {{s("masterId"), s("M1")}});
        QVERIFY(onPage(s("discounts")));
        QQuickItem *first = waitFor(s("discountRow_0"), 5000);
        QVERIFY(first);
        QVERIFY(waitFor(s("discountRow_2")));
        QCOMPARE(first->property("valueText").toString(), Lang::get(s("active")));
        QCOMPARE(shown(s("discountRow_2"))->property("valueText").toString(), Lang::get(s("in_active")));
        // Drawn discount rows say nothing of the products, so these are awaited separately before
        // a form that names one is opened.
        QTRY_VERIFY(!DataProvider::instance()->products().isEmpty());
        QVERIFY(waitForFrame());
        save(s("discounts"));

        QVERIFY(tapRow(s("discountRow_0")));
        QVERIFY(onPage(s("discountDetail")));
        QVERIFY(waitFor(s("discountActive")));
        QCOMPARE(rowValue(s("discountWeekdays")), s("Ажлын өдөрүүд"));
        QCOMPARE(rowValue(s("discountStartHours")), s("08:00"));
        QCOMPARE(rowValue(s("discountPercent")), s("15%"));
        QTRY_VERIFY(!rowValue(s("discountProduct")).isEmpty());
        QVERIFY(waitForFrame());
        save(s("discount-detail"));

        QVERIFY(tapRow(s("discountWeekdays")));
        QVERIFY(waitOpened(s("weekdaysDialog")));
        save(s("weekdays-dialog"));
        // Weekdays count from 0 for Monday, so 5 is Saturday.
        QQuickItem *saturday = shown(s("weekday_5"));
        QVERIFY(saturday);
        click(saturday);
        click(shown(s("weekdaysOk")));
        QVERIFY(waitNoOverlay());
        // Monday to Friday had a text of its own, working days. With Saturday added the set has
        // six days and no such name, so the days are listed by their short names.
        QTRY_COMPARE(rowValue(s("discountWeekdays")), s("Да, Мя, Лха, Пү, Ба, Бя"));

        QVERIFY(tapRow(s("discountStartHours")));
        QVERIFY(waitOpened(s("timeOfDayDialog")));
        QCOMPARE(textOf(s("timeOfDayText")), s("08:00"));
        save(s("time-dialog"));
        QQuickItem *hours = shown(s("timeOfDayHours"));
        QVERIFY(hours);
        // The hour is set on the wheel's index, without a simulated flick; index 9 gives 09:00 as
        // the minutes stay at 00.
        hours->setProperty("currentIndex", 9);
        QTRY_COMPARE(textOf(s("timeOfDayText")), s("09:00"));
        click(shown(s("timeOfDayOk")));
        // The end picker follows, at the stored end.
        QTRY_COMPARE(textOf(s("timeOfDayText")), s("11:00"));
        // Both pickers have the same object name, so the changed text, 09:00 to 11:00, was awaited
        // first; otherwise this wait could be met by the start picker.
        QVERIFY(waitOpened(s("timeOfDayDialog")));
        click(shown(s("timeOfDayCancel")));
        QVERIFY(waitNoOverlay());
        // Cancelling the end picker leaves the end at 11:00 but does not take back the start
        // confirmed before it.
        QTRY_COMPARE(rowValue(s("discountStartHours")), s("09:00"));
        QCOMPARE(rowValue(s("discountEndHours")), s("11:00"));

        // The catalogue's product picker: the chosen product first, its mark on.
        const QString chosenId = qobject_cast<DiscountEditorModel *>(page()->property("model").value<QObject *>())
                                     ->discount().productId;
        QVERIFY(tapRow(s("discountProduct")));
        QVERIFY(waitOpened(s("productPickerSheet")));
        QVERIFY(shown(s("productPickerSearch")));
        QQuickItem *products = waitFor(s("productPickerList"));
        QVERIFY(products);
        // The sheet's model, from the first of the list's ancestors that holds one.
        ProductPickerModel *pickerModel = nullptr;
        // Follows the QObject parents first and then the visual parents, since the two chains can
        // differ in Qt Quick. An object without the property yields null, and the search goes on.
        for (QObject *o = products; o && !pickerModel; o = o->parent())
            pickerModel = o->property("sheetModel").value<ProductPickerModel *>();
        for (QQuickItem *o = products; o && !pickerModel; o = o->parentItem())
            pickerModel = o->property("sheetModel").value<ProductPickerModel *>();
        QVERIFY(pickerModel);
        // Checked before first(), which must not be called on an empty list.
        QVERIFY(!pickerModel->shown().isEmpty());
        QCOMPARE(pickerModel->shown().first().id, chosenId);
        QVERIFY(waitForFrame());
        save(s("product-sheet"));
        QVERIFY(closeOverlays());

        // A new discount's empty form.
        QMetaObject::invokeMethod(window, "back");
        QVERIFY(onPage(s("discounts")));
        click(shown(s("discountAdd")));
        QVERIFY(onPage(s("discountCreate")));
        QVERIFY(waitFor(s("discountActive")));
        // A new discount starts with all seven days, which again have one text of their own, and
        // with the fixed clock's date as its start.
        QCOMPARE(rowValue(s("discountWeekdays")), s("Бүх өдөр"));
        QCOMPARE(rowValue(s("discountStart")), s("2026.12.16"));
        QVERIFY(waitForFrame());
        save(s("discount-create"));
    }

    // An empty list stays a list that the pull reloads.
    void emptyListsReloadWhenPulled_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("pull");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("path");
        QTest::newRow("batches") << couponPage << s("couponList") << s("couponPull") << s("couponEmpty")
                                 << s("giftcard/group");
        QTest::newRow("discounts") << discountsPage << s("discountList") << s("discountsPull") << s("discountsEmpty")
                                   << s("product/discounts");
    }
    void emptyListsReloadWhenPulled()
    {
        QFETCH(QString, url);
        QFETCH(QString, list);
        QFETCH(QString, pull);
        QFETCH(QString, empty);
        QFETCH(QString, path);
        // The service may already hold requests from earlier tests, so counts are relative: with 3
        // before, opening the page must make 4 and the pull 5.
        const int before = service->requestsTo(path).size();
        show(url, {{s("masterId"), s("M9")}});
        QVERIFY(waitFor(empty, 5000));
        QCOMPARE(service->requestsTo(path).size(), before + 1);
        QQuickItem *flickable = shown(list);
        QVERIFY(flickable);
        // A list that shrank to nothing or took no gestures when empty could not be pulled, so its
        // height and interactivity are checked along with the pull item's link to it.
        QVERIFY(flickable->height() > 100);
        QVERIFY(flickable->property("interactive").toBool());
        QQuickItem *pullItem = find(pull);
        QVERIFY(pullItem);
        QCOMPARE(pullItem->property("flickable").value<QQuickItem *>(), flickable);
        QVERIFY(waitForFrame());
        save(s("empty-") + QString::fromLatin1(QTest::currentDataTag()));
        // Calls the refresh directly in place of a drag; the checks above cover what the gesture
        // itself would need.
        QMetaObject::invokeMethod(pullItem, "refresh");
        QTRY_COMPARE(service->requestsTo(path).size(), before + 2);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here for the program to link.
QTEST_MAIN(TestLoyaltyScreens)
#include "tst_loyaltyScreens.moc"
