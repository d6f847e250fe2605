/*
 * Clicks and types through the position, norm and salary screens in a real window and compares
 * what is shown with the models behind them and with the requests sent. The window is opened once
 * and shared by all tests, while the service is started anew for each, so cleanup() has to close
 * what a test left open. A test shows a page by name, takes the model from it, and finds items by
 * object name. Nearly every step waits for a load, a sheet or a frame, because a click or picture
 * taken too early would catch items still moving.
 */
#include "balanceModel.h"
#include "clock.h"
#include "demoStaff.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "positionsModel.h"
#include "salariesModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "vurnPlugins.h"

namespace {
// The tests call the three show functions by name through invokeMethod(), so renaming one here
// breaks them at run time and not when building. The QML type names, ManagerPostion included, have
// to be spelled as the Vurn.Staff module spells them.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Staff",
    .items = R"(    function showPositions() { return show(positions, {}) }
    function showNorms() { return show(norms, {}) }
    function showSalaries() { return show(salaries, {masterId: "M1"}) }

    Component { id: positions; ManagerPostion {} }
    Component { id: norms; ManagerBalanceV2 {} }
    Component { id: salaries; EmployeesSalary {} }
)",
    .overlayFollowsStack = false,
});

QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The job positions, the working-time norms and the salaries on a window against the demo staff
// service, with their sheets and the per-day detail.
class TestStaffPayScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    // QObject has to stay first in the list of bases, as moc requires; the harness comes second.
    TestStaffPayScreens()
        : ScreenHarness({.pictures = QStringLiteral("staffpay")})
    {
    }

private:
    MainServiceFixture service;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // Shortens the delay before the loading overlay closes, so the many waits for it to go end
        // quickly.
        loadingTimings().closeDelayMs = 10;
        // If the window cannot be opened, the harness's own explanation becomes the test's failure
        // message.
        QVERIFY2(open(windowQml, QStringLiteral("tst_staffPayScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        TestSupport::freshState();
        // The demo data is built for the current day here, not for a fixed one, so the tests must
        // not expect particular dates. theNorms() picks Friday itself for that reason.
        QVERIFY(DemoStaff::start(service, Clock::now().date()));
        // The master id is not looked at: whichever restaurant asks gets this one branch.
        service->on("GET", s("branches"), [](const RecordedRequest &) {
            return FakeReply::envelope(QJsonArray{QJsonObject{{"id", "B1"},
                                                              {"name", s("Төв салбар")},
                                                              {"masterId", "M1"},
                                                              {"openHour", "09:00:00"},
                                                              {"closedHour", "22:00:00"},
                                                              {"pickupOpenHour", "10:00:00"},
                                                              {"pickupClosedHour", "21:00:00"},
                                                              {"deliveryOpenHour", "11:00:00"},
                                                              {"deliveryClosedHour", "21:00:00"},
                                                              {"latitude", "47.9188"},
                                                              {"longitude", "106.9175"}}});
        });
        // The theme is a single shared object. A test that stops while it is dark would otherwise
        // pass that on to the next.
        Theme::instance()->setDark(false);
    }

    void cleanup()
    {
        // Sheets are closed while the service still runs, so a load started by closing one can be
        // answered.
        QVERIFY(closeOverlays());
        service.stop();
    }

    void thePositions()
    {
        QMetaObject::invokeMethod(window, "showPositions");
        QQuickItem *p = page();
        QVERIFY(p);
        // The cast gives null if the page holds another kind of model, hence the check before the
        // pointer is used.
        auto *model = p->property("model").value<PositionsModel *>();
        QVERIFY(model);
        // Row 3 is the last of the demo positions, so once it shows the list is filled. QTRY keeps
        // processing events while it waits.
        QTRY_VERIFY(shown(QStringLiteral("positionRow_3")));
        QTRY_VERIFY(!model->busy());
        // A picture is taken after a new frame, since the model can be ready before its rows are
        // drawn.
        QVERIFY(waitForFrame());
        save(QStringLiteral("positions"));

        // The intern position in the sheet: no coefficient row, the hourly pay enabled.
        QQuickItem *intern = shown(QStringLiteral("positionRow_3"));
        QVERIFY(intern);
        click(intern);
        QVERIFY(waitOpened(QStringLiteral("positionSheet")));
        QVERIFY(waitSettled());
        QVERIFY(model->isIntern());
        QVERIFY(!shown(QStringLiteral("coefficientTile")));
        save(QStringLiteral("position-sheet-intern"));
        QVERIFY(closeOverlays());
        // Closing the sheet has to clear the position being edited. Waiting for that keeps the
        // intern position out of the sheet opened next.
        QTRY_VERIFY(model->tempPosition().id.isEmpty());

        // A new position with a coefficient typed with a comma.
        QQuickItem *add = shown(QStringLiteral("addPositionAction"));
        QVERIFY(add);
        click(add);
        QVERIFY(waitOpened(QStringLiteral("positionSheet")));
        QQuickItem *nameTile = shown(QStringLiteral("positionNameTile"));
        QVERIFY(nameTile);
        // Typed keys go to the item that has the focus, so the tile is clicked first.
        click(nameTile);
        type(s("Bartender"));
        QTRY_COMPARE(model->name(), s("Bartender"));
        QQuickItem *coefficient = shown(QStringLiteral("coefficientTile"));
        QVERIFY(coefficient);
        click(coefficient);
        // Goes through the real input field: a comma that the field rejected would never reach the
        // model as 1.25.
        type(s("1,25"));
        QTRY_COMPARE(model->tempPosition().rate, 1.25);
        // The button is clicked after the sheet has become valid.
        QTRY_VERIFY(model->isActive());
        QVERIFY(waitSettled());
        save(QStringLiteral("position-sheet-new"));
        QQuickItem *saveButton = shown(QStringLiteral("positionSaveButton"));
        QVERIFY(saveButton);
        click(saveButton);
        // There were four positions, so a row with index 4 can appear only when the list has been
        // reloaded with the new one.
        QTRY_VERIFY(shown(QStringLiteral("positionRow_4")));
        QTRY_VERIFY(waitNoOverlay());
        const QList<RecordedRequest> posts = service->requestsTo(s("position"));
        // Nothing has to be cleared before counting: loads use the path "positions", which is not
        // the "position" asked for here.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().toObject().value(s("rate")).toDouble(), 1.25);
    }

    void theNorms()
    {
        QMetaObject::invokeMethod(window, "showNorms");
        QQuickItem *p = page();
        QVERIFY(p);
        auto *model = p->property("model").value<BalanceModel *>();
        QVERIFY(model);
        // Three signs of a finished load are awaited together: the third item shows, the first
        // load is over, and no other is running.
        QTRY_VERIFY(shown(QStringLiteral("balanceItem_2")));
        QTRY_VERIFY(!model->isFirstLoad());
        QTRY_VERIFY(!model->busy());
        QVERIFY(waitForFrame());
        save(QStringLiteral("norms-day"));

        // The weekly view on Friday.
        QQuickItem *weekly = shown(QStringLiteral("weeklyAction"));
        QVERIFY(weekly);
        click(weekly);
        QTRY_VERIFY(!model->isDayView());
        QQuickItem *friday = shown(QStringLiteral("weekday_5"));
        QVERIFY(friday);
        // The row places its buttons once it shows: tap Friday where it ends up.
        QTRY_VERIFY(friday->x() > 0);
        QVERIFY(waitForFrame());
        click(friday);
        // Weekdays count from Monday as 1, so Friday is 5, the same number as in the button's
        // name.
        QTRY_COMPARE(model->selectedWeekday(), 5);
        QTRY_VERIFY(shown(QStringLiteral("balanceItem_3")));
        // The total before the new item. Adding 4.5 hours has to bring it to 53.0 at the end.
        QCOMPARE(textOf(QStringLiteral("totalText")), s("48.5"));
        QVERIFY(waitForFrame());
        save(QStringLiteral("norms-week"));

        // A new item: the sheet with the position chooser.
        QQuickItem *addRow = shown(QStringLiteral("addItemRow"));
        QVERIFY(addRow);
        click(addRow);
        QVERIFY(waitOpened(QStringLiteral("balanceSheet")));
        QQuickItem *positionRow = shown(QStringLiteral("positionRow"));
        QVERIFY(positionRow);
        click(positionRow);
        // The chooser opens on top of the item sheet, so two sheets are open until a tile is
        // picked.
        QVERIFY(waitOpened(QStringLiteral("fixedTilesSheet")));
        QQuickItem *tile = waitFor(QStringLiteral("fixedTile_2"));
        QVERIFY(tile);
        // The tile exists before the sheet has stopped moving; a click made then could land beside
        // it.
        QVERIFY(waitSettled());
        click(tile);
        QTRY_COMPARE(model->positionName(), s("Кассчин"));
        // Picking a tile closes the chooser alone: the item sheet stays open for the hours.
        QTRY_VERIFY(!shown(QStringLiteral("fixedTilesSheet")));
        QVERIFY(waitSettled());
        QQuickItem *hours = shown(QStringLiteral("hoursTile"));
        QVERIFY(hours);
        click(hours);
        // The tile switches to editing some time after the click, and keys typed before that would
        // be lost.
        QTRY_VERIFY(hours->property("editing").toBool());
        type(s("4,5"));
        QTRY_COMPARE(model->tempDefItem().time, 4.5);
        QVERIFY(waitSettled());
        save(QStringLiteral("norms-sheet"));
        QQuickItem *saveButton = shown(QStringLiteral("balanceSaveButton"));
        QVERIFY(saveButton);
        click(saveButton);
        QTRY_VERIFY(shown(QStringLiteral("balanceItem_4")));
        QTRY_VERIFY(waitNoOverlay());
        // 48.5 + 4.5 = 53.0, shown with its decimal even though the sum is whole.
        QTRY_COMPARE(textOf(QStringLiteral("totalText")), s("53.0"));

        // Back to today's day view.
        QQuickItem *back = shown(QStringLiteral("balanceBack"));
        QVERIFY(back);
        click(back);
        // In the weekly view this button leads back to the day view, and the page itself stays
        // open.
        QTRY_VERIFY(model->isDayView());
        QTRY_VERIFY(!model->busy());
    }

    void theSalaries()
    {
        QMetaObject::invokeMethod(window, "showSalaries");
        QQuickItem *p = page();
        QVERIFY(p);
        auto *model = p->property("model").value<SalariesModel *>();
        QVERIFY(model);
        QTRY_VERIFY(shown(QStringLiteral("salaryCard_3")));
        QTRY_VERIFY(!model->busy());
        // Keeps the text comparison below from passing on an empty total.
        QVERIFY(model->totalSalary() > 0);
        QCOMPARE(textOf(QStringLiteral("totalSalary")), model->totalText());
        QVERIFY(waitForFrame());
        save(QStringLiteral("salaries"));
        // The same page is pictured in both themes, then set back to light for the steps that
        // follow.
        Theme::instance()->setDark(true);
        QVERIFY(waitForFrame());
        save(QStringLiteral("salaries-dark"));
        Theme::instance()->setDark(false);
        QVERIFY(waitForFrame());

        QQuickItem *card = shown(QStringLiteral("salaryCard_0"));
        QVERIFY(card);
        click(card);
        // page() is asked again at each try because the click puts a new page on the stack. p
        // still points to the list page.
        QTRY_VERIFY(page() && page()->objectName() == s("employeeSalaryDetail"));
        // The stack is busy while one page slides over the other. A position or colour measured
        // during that would belong to a moving page.
        QTRY_VERIFY(!find(QStringLiteral("stack"))->property("busy").toBool());
        QTRY_VERIFY(shown(QStringLiteral("salaryDay_0")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("salary-detail"));
        // The title reads on its bar in both themes: the contrast of the two colours is that of
        // body text at least (4.5 to 1).
        QQuickItem *title = shown(QStringLiteral("appBarTitleText"));
        QVERIFY(title);
        // Gives the WCAG contrast ratio, the lighter luminance over the darker with 0.05 added to
        // both. It runs from 1 for equal colours to 21 for black on white, where it is 1.05 /
        // 0.05.
        const auto contrast = [this, title] {
            const auto luminance = [](const QColor &c) {
                // Turns an sRGB channel from 0 to 1 into linear light: a straight line near black
                // and a power curve above it. The weights on the next line add up to 1, so white
                // has luminance 1.
                const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
                return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
            };
            const QImage shot = window->grabWindow();
            // A point 8 pixels left of the title at half its height, where the picture shows the
            // bar and not a letter. The bar's colour is thus taken as drawn, while the text colour
            // is read from the item.
            const QPointF beside = title->mapToScene(QPointF(-8, title->height() / 2));
            const double bar = luminance(shot.pixelColor(beside.toPoint()));
            const double text = luminance(title->property("color").value<QColor>());
            // Taking the larger value on top makes the ratio work for light text on a dark bar and
            // the reverse.
            return (std::max(bar, text) + 0.05) / (std::min(bar, text) + 0.05);
        };
        for (const bool dark : {false, true}) {
            Theme::instance()->setDark(dark);
            // Each try grabs a new picture, so a colour still changing after the theme switch has
            // time to arrive. On failure the measured ratio is printed.
            QTRY_VERIFY2(contrast() >= 4.5, qPrintable(QString::number(contrast())));
            save(dark ? QStringLiteral("salary-detail-dark") : QStringLiteral("salary-detail-light"));
        }
        Theme::instance()->setDark(false);
    }

    void theRangeDialog()
    {
        QMetaObject::invokeMethod(window, "showSalaries");
        QQuickItem *p = page();
        QVERIFY(p);
        auto *model = p->property("model").value<SalariesModel *>();
        QVERIFY(model);
        QTRY_VERIFY(shown(QStringLiteral("salaryCard_0")));
        QTRY_VERIFY(!model->busy());
        QQuickItem *box = shown(QStringLiteral("rangeBox"));
        QVERIFY(box);
        click(box);
        QVERIFY(waitOpened(QStringLiteral("monthRangeDialog")));
        QVERIFY(waitSettled());
        save(QStringLiteral("salary-range"));
        // Opening the page has already loaded salaries, so the count is taken just before closing
        // and one more is expected afterwards.
        const int before = service->requestsTo(s("employee/salaries")).size();
        // The dialog is closed without picking a range, the case in which a reload could most
        // easily be left out.
        QVERIFY(closeOverlays());
        // However the dialog closes, the salaries are read again.
        QTRY_COMPARE(service->requestsTo(s("employee/salaries")).size(), before + 1);
    }
};

// The macro's main() also creates the application object that the window needs before
// initTestCase() opens it.
QTEST_MAIN(TestStaffPayScreens)
#include "tst_staffPayScreens.moc"
