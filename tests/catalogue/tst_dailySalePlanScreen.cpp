/*
 * Takes the plan page through its main path in a real window: an empty day, a plan created by
 * button, then a quantity typed on a sheet and saved. A separate data-driven test checks that
 * route names lead to the right QML pages. The window is opened once for all tests, while the
 * service and the fixed clock are renewed for each. Pictures are saved along the way, after a
 * frame has been drawn.
 */
#include "demoMenu.h"
#include "fakeMainService.h"
#include "fixedClock.h"
#include "loadingOverlay.h"
#include "managerScreens.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "catalogueScreens.h"
#include "restaurantRoads.h"
#include "routePages.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// openPlan empties the stack before pushing, so the page is always a new one with no state from an
// earlier visit. It returns the pushed page, which the C++ side uses to see whether the push
// worked.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 1000,
    .imports = "import Vurn.Catalogue",
    .items = R"(    function openPlan(branchId) {
        stack.clear()
        return stack.push("qrc:/Vurn/Catalogue/qml/DailySalePlan.qml", { "branchId": branchId })
    }
)",
    .overlayFollowsStack = false,
});

QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The daily sale plan on a window against the demo service: the empty day, the plan created by
// the app bar's button, and a planned quantity changed on the sheet.
class TestDailySalePlanScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestDailySalePlanScreen() : ScreenHarness({.pictures = QStringLiteral("dailySalePlan")}) {}

private:
    MainServiceFixture service;
    std::unique_ptr<FixedClock> clock;

    // Arguments and results of an untyped QML function pass as QVariant, hence both macros use
    // that type. A call that succeeds but yields no page object also counts as a failure.
    bool openPlan()
    {
        QVariant page;
        return QMetaObject::invokeMethod(window, "openPlan", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, s("B1"))) &&
               page.value<QObject *>() != nullptr;
    }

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
        QVERIFY2(open(windowQml, QStringLiteral("tst_dailySalePlanScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // Each route of the catalogue pages finds its page, in C++ and through the QML singleton's
    // constant, and the page compiles; another route finds none.
    void routesFindTheirPages_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("file");
        QTest::newRow("product plan") << CatalogueScreens::Route::productPlan << QStringLiteral("productPlan") << QStringLiteral("DailySalePlan.qml");
        // The manager's home opens the plan by its own name for the route.
        QTest::newRow("manager's plan") << ManagerScreens::Route::productPlan << QStringLiteral("productPlan")
                                        << QStringLiteral("DailySalePlan.qml");
        // The product list, which the restaurant screen pushes by its route.
        QTest::newRow("products") << CatalogueScreens::Route::products << QStringLiteral("products") << QStringLiteral("Products.qml");
        QTest::newRow("restaurant's products") << RestaurantRoads::route(RestaurantRoads::Page::products)
                                               << QStringLiteral("products") << QStringLiteral("Products.qml");
        // A route that belongs to no catalogue page: the empty constant and file mean that none
        // may be found.
        QTest::newRow("elsewhere") << QStringLiteral("Elsewhere") << QString() << QString();
    }

    void routesFindTheirPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, constant);
        QFETCH(QString, file);
        // Uses the engine of the open window. An empty text means no fault; otherwise the text
        // itself becomes the failure message.
        const QString fault = RoutePages::fault(qmlEngine(window), &CatalogueScreens::forRoute, QStringLiteral("Vurn.Catalogue"),
                                                QStringLiteral("CatalogueScreens"), route, constant, file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void init()
    {
        TestSupport::freshState();
        // Set before the page is opened, so its calendar and the saved pictures show the same day
        // on every run.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        Theme::instance()->setDark(false);
        QVERIFY(service.start());
        DemoMenu::install(*service);
    }

    void cleanup()
    {
        QVERIFY(closeOverlays());
        clock.reset();
    }

    void aPlanIsCreatedAndAQuantityChanged()
    {
        QVERIFY(openPlan());
        // The installed menu holds no plan for this day yet, so the page first shows its empty
        // state, without a delete button.
        QVERIFY(waitFor(s("planEmpty"), 5000));
        QVERIFY(!shown(s("planDeleteButton")));
        QVERIFY(waitForFrame());
        save(s("empty-day"));

        QVERIFY(clickOn(s("planCreateButton")));
        QQuickItem *row = waitFor(s("planRow_0"), 5000);
        QVERIFY(row);
        QVERIFY(shown(s("planDeleteButton")));
        QCOMPARE(textOf(s("planRemaining")), s("0ш"));
        // The chips came with the plan above the rows; the page stays at its top, calendar in sight.
        QQuickItem *body = find(s("planBody"));
        QVERIFY(body);
        // Checked twice: first until the page has come to rest, then again after a frame, to catch
        // a scroll caused by a late layout.
        QTRY_VERIFY(body->property("atYBeginning").toBool());
        QVERIFY(waitForFrame());
        QVERIFY(body->property("atYBeginning").toBool());
        save(s("created"));

        click(row);
        QVERIFY(waitOpened(s("dailySalePlanSheet")));
        QQuickItem *field = waitFor(s("calculatorField"));
        QVERIFY(field);
        // The field needs the focus to receive keys, and selecting everything makes the typed
        // digits replace its content; otherwise 40 would be added to what already stands there.
        field->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        type(s("40"));
        QTRY_COMPARE(field->property("text").toString(), s("40"));
        QVERIFY(waitForFrame());
        save(s("quantity-sheet"));
        QVERIFY(clickOn(s("planSaveButton")));
        // The overlays must be gone before the row is read. With nothing sold, 40 - 0 leaves 40,
        // and the save must have sent exactly one request.
        QVERIFY(waitNoOverlay());
        QTRY_COMPARE(textOf(s("planRemaining")), s("40ш"));
        QCOMPARE(service->requestsTo(s("branch/plan/item")).size(), 1);
        QVERIFY(waitForFrame());
        save(s("quantity-changed"));
    }
};

QTEST_MAIN(TestDailySalePlanScreen)
#include "tst_dailySalePlanScreen.moc"
