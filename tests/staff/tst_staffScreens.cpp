/*
 * Drives the staff pages on a window with clicks and typed keys, and checks both the items shown
 * and the models behind them. One window serves the whole run while the demo service is started
 * afresh for each test, so a page test first shows its page through one of the window's functions
 * and, where it needs the model, reads it from the page's `model` property. Replies and
 * transitions end later than the action that starts them, so waits stand between an action and
 * what depends on it. Pictures are saved after a drawn frame or once the motion has settled.
 */
#include "attendanceLogsModel.h"
#include "attendanceSheetsModel.h"
#include "clock.h"
#include "demoStaff.h"
#include "employeesModel.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "restaurantRoads.h"
#include "routePages.h"
#include "staffScreens.h"
#include "testSupport.h"
#include "theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
// The tests call these show functions by name through invokeMethod(), which looks them up at run
// time: renaming one here without its string in the test still compiles but shows no page.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Staff",
    .items = R"(    function showTime() { return show(time, {}) }
    function showSheets() { return show(sheets, {}) }
    function showEmployees() { return show(employees, {}) }

    Component { id: time; TimeRegistration {} }
    Component { id: sheets; AttendanceSheets {} }
    Component { id: employees; ManagerEmployees {} }
)",
    .overlayFollowsStack = false,
});

QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The staff screens on a window against the demo staff service: the one-day registration with
// its editor and chooser, the attendance sheets and one sheet's detail, and the staff list with
// its sheet.
class TestStaffScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestStaffScreens()
        : ScreenHarness({.pictures = QStringLiteral("staff")})
    {
    }

private:
    MainServiceFixture service;

    // Types into a field after giving it the focus, then takes the focus away.
    void typeInto(const QString &name, const QString &text)
    {
        // A failing QVERIFY returns from this helper only, so the calling test goes on to its next
        // line with the failure already recorded.
        QQuickItem *field = shown(name);
        QVERIFY(field);
        field->forceActiveFocus();
        // Keys go to the item that holds the active focus, so typing must wait until the field
        // really has it.
        QTRY_VERIFY(field->hasActiveFocus());
        // The focus is still in the field when this returns. A caller that needs the entry
        // completed moves the focus itself, as theDayRegistration does with the position row.
        type(text);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        // When this fails, Qt Test runs none of the test functions, so they can count on an open
        // window.
        QVERIFY2(open(windowQml, QStringLiteral("tst_staffScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // Each route of the staff pages' sheets finds its page, in C++ and through the QML singleton's
    // constant, and the page compiles; another route finds none.
    void routesFindTheirPages_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("file");
        QTest::newRow("salaries") << StaffScreens::Route::salaries << QStringLiteral("salaries") << QStringLiteral("EmployeesSalary.qml");
        // The restaurant screen pushes the salaries by their route.
        QTest::newRow("restaurant's salaries") << RestaurantRoads::route(RestaurantRoads::Page::salary)
                                               << QStringLiteral("salaries") << QStringLiteral("EmployeesSalary.qml");
        QTest::newRow("position sheet") << StaffScreens::Route::positionSheet << QStringLiteral("positionSheet") << QStringLiteral("PositionSheet.qml");
        QTest::newRow("balance sheet") << StaffScreens::Route::balanceSheet << QStringLiteral("balanceSheet") << QStringLiteral("BalanceSheet.qml");
        QTest::newRow("employee sheet") << StaffScreens::Route::employeeSheet << QStringLiteral("employeeSheet") << QStringLiteral("EmployeeSheet.qml");
        QTest::newRow("elsewhere") << QStringLiteral("Elsewhere") << QString() << QString();
    }

    void routesFindTheirPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, constant);
        QFETCH(QString, file);
        // The returned text describes what went wrong and becomes the failure message; no text
        // means that the route passed.
        const QString fault = RoutePages::fault(qmlEngine(window), &StaffScreens::forRoute, QStringLiteral("Vurn.Staff"),
                                                QStringLiteral("StaffScreens"), route, constant, file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void init()
    {
        TestSupport::freshState();
        // The demo data is laid on the clock's own date because the registration page opens on the
        // current day and no test here picks another.
        QVERIFY(DemoStaff::start(service, Clock::now().date()));
        // The theme is one object for the whole process and theSheetsAndOneSheet switches it.
        // Setting it here keeps a test that stopped halfway from leaving the next one dark.
        Theme::instance()->setDark(false);
    }

    void cleanup()
    {
        // The window outlives the test, so a sheet left open would still lie over the page that
        // the next test shows.
        QVERIFY(closeOverlays());
        service.stop();
    }

    // One pass through the page whose steps build on each other. The footer button is clicked
    // twice with different results: it computes the salaries while the editor is closed and saves
    // the shift while it is open.
    void theDayRegistration()
    {
        QMetaObject::invokeMethod(window, "showTime");
        QQuickItem *p = page();
        QVERIFY(p);
        auto *model = p->property("model").value<TimeRegistrationModel *>();
        QVERIFY(model);
        // Row names hold the employee's group and the shift's place in it, both counted from 0.
        // Row 4_0 is the fifth employee's first shift, so once it shows, all five groups are
        // there.
        QTRY_VERIFY(shown(QStringLiteral("logRow_4_0")));
        QTRY_VERIFY(!model->busy());
        QCOMPARE(textOf(QStringLiteral("employeesCount")), s("5"));
        QQuickItem *block = shown(QStringLiteral("balanceBlock"));
        QVERIFY(block);
        click(block);
        QTRY_VERIFY(model->expanded());
        QVERIFY(waitForFrame());
        save(QStringLiteral("registration-day"));

        // The salary computation of both sheets fills every shift's salary.
        QQuickItem *footer = shown(QStringLiteral("footerButton"));
        QVERIFY(footer);
        click(footer);
        QTRY_VERIFY(model->salaryTotal() > 0);
        QTRY_VERIFY(waitNoOverlay());
        QVERIFY(waitForFrame());
        save(QStringLiteral("registration-salaries"));

        // A new shift: the chooser, then the editor with typed times.
        QQuickItem *employeeRow = shown(QStringLiteral("editorEmployeeRow"));
        QVERIFY(employeeRow);
        click(employeeRow);
        QVERIFY(waitOpened(QStringLiteral("fixedTilesSheet")));
        // This tile has to belong to an employee without a shift on the day: only then does saving
        // add a sixth group, logRow_5_0, and raise the count from 5 to 6.
        QQuickItem *tile = waitFor(QStringLiteral("fixedTile_4"));
        QVERIFY(tile);
        QVERIFY(waitSettled());
        save(QStringLiteral("registration-chooser"));
        click(tile);
        QTRY_VERIFY(model->editorOpen());
        QVERIFY(waitNoOverlay());
        typeInto(QStringLiteral("arrivalInput"), s("2200"));
        // The colon was not typed: the time mask puts it in when the third digit arrives, so 2200
        // becomes 22:00.
        QTRY_COMPARE(model->arrivalText(), s("22:00"));
        typeInto(QStringLiteral("departureInput"), s("6"));
        // No hour starts with 6, so the mask writes it at once as 06, still without minutes.
        QTRY_COMPARE(model->departureText(), s("06"));
        QQuickItem *positionRow = shown(QStringLiteral("editorPositionRow"));
        QVERIFY(positionRow);
        positionRow->forceActiveFocus();
        // Taking the focus out of the departure field completes its lone hour, 06 to 06:00. The
        // model does not send a time that lacks its minutes.
        QTRY_COMPARE(model->departureText(), s("06:00"));
        QVERIFY(waitForFrame());
        save(QStringLiteral("registration-editor"));
        click(shown(QStringLiteral("footerButton")));
        QTRY_VERIFY(!model->editorOpen());
        QTRY_VERIFY(!model->busy());
        QTRY_VERIFY(shown(QStringLiteral("logRow_5_0")));
        QCOMPARE(textOf(QStringLiteral("employeesCount")), s("6"));
    }

    void theSheetsAndOneSheet()
    {
        for (bool dark : {false, true}) {
            Theme::instance()->setDark(dark);
            QMetaObject::invokeMethod(window, "showSheets");
            QTRY_VERIFY(shown(QStringLiteral("sheetTile_1")));
            QVERIFY(waitForFrame());
            save(dark ? QStringLiteral("sheets-dark") : QStringLiteral("sheets-light"));
        }
        // The loop ends on the dark round, so the theme goes back to light before the detail is
        // opened and pictured.
        Theme::instance()->setDark(false);
        QQuickItem *night = shown(QStringLiteral("sheetTile_1"));
        QVERIFY(night);
        click(night);
        QTRY_VERIFY(page() && page()->objectName() == s("attendanceSheet"));
        // A stack is busy while its transition runs. Waiting for the end keeps the next clicks
        // from landing on a page that is still moving.
        QTRY_VERIFY(!find(QStringLiteral("stack"))->property("busy").toBool());
        auto *detail = page()->property("model").value<AttendanceSheetModel *>();
        QVERIFY(detail);
        QTRY_VERIFY(shown(QStringLiteral("logRow_1_0")));
        QTRY_VERIFY(!detail->busy());
        // Tiles count from 0, so sheetTile_1 is the second sheet of the day, the night one.
        QCOMPARE(detail->sheet().oid, s("A-night"));
        QVERIFY(waitForFrame());
        save(QStringLiteral("sheet-detail"));

        // Back on the list, which loads again.
        QQuickItem *back = shown(QStringLiteral("attendanceSheetBack"));
        QVERIFY(back);
        // Counted just before the click, because the list has already been loaded by the rounds
        // above; one more request is then the reload caused by going back.
        const int before = service->requestsTo(s("attendances")).size();
        click(back);
        QTRY_VERIFY(page() && page()->objectName() == s("attendanceSheets"));
        QTRY_VERIFY(!find(QStringLiteral("stack"))->property("busy").toBool());
        QTRY_COMPARE(service->requestsTo(s("attendances")).size(), before + 1);
    }

    void theStaffList()
    {
        QMetaObject::invokeMethod(window, "showEmployees");
        // Rows count from 0: the sixth one shows that the staff have arrived, and only then is the
        // picture taken.
        QTRY_VERIFY(shown(QStringLiteral("employeeRow_5")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("employees"));
        QQuickItem *row = shown(QStringLiteral("employeeRow_1"));
        QVERIFY(row);
        click(row);
        QVERIFY(waitOpened(QStringLiteral("employeeSheet")));
        QVERIFY(waitSettled());
        save(QStringLiteral("employee-sheet"));
    }
};

QTEST_MAIN(TestStaffScreens)
#include "tst_staffScreens.moc"
