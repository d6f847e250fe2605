#include "dataProvider.h"
#include "demoReports.h"
#include "demoService.h"
#include "fixedClock.h"
#include "member.h"
#include "navigator.h"
#include "overlayBridge.h"
#include "reportScreens.h"
#include "reportSheets.h"
#include "reportRequests.h"
#include "reportWidgetModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

namespace {
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 1000,
    .imports = "import Vurn.Reports",
    .items = R"(    function push(page, properties) {
        stack.push(page, properties, StackView.Immediate)
    }

    function showReports() { show(reports, {}) }
    Component {
        id: reports
        ReportWidgetV2 {}
    }
)",
});

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Opens the report pages on the test window's stack.
class StackNavigator final : public Navigator
{
public:
    QQuickWindow *window = nullptr;

    using Navigator::open;
    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        const QUrl page = ReportScreens::forRoute(route);
        if (window && !page.isEmpty())
            QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, page), Q_ARG(QVariant, arguments));
    }
};

Branch branch(const char *id, const char *masterId, const char *name)
{
    Branch b;
    b.id = s(id);
    b.masterId = s(masterId);
    b.name = s(name);
    return b;
}

Master master(const char *id, const char *name, QList<Branch> branches)
{
    Master m;
    m.id = s(id);
    m.name = s(name);
    m.branches = std::move(branches);
    return m;
}
} // namespace

// The report screen on the demo's reports, signed in as the owner of two restaurants: the
// dashboard with its pie in light and dark, the filter sheet and its restaurant list, the
// revenue tab with its chart and a period's detail, the category and product tabs.
class TestReportScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestReportScreen()
        : ScreenHarness({.pictures = QStringLiteral("reports")})
    {
    }

private:
    MainServiceFixture service;
    FixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 30))};
    StackNavigator navigator;
    // The demo service, for a test that wants its figures (one set of orders behind every tab).
    std::unique_ptr<DemoService> demo;

    // The screen, shown afresh, once its dashboard has loaded.
    ReportWidgetModel *showReports()
    {
        QMetaObject::invokeMethod(window, "showReports");
        QQuickItem *p = page();
        if (!p)
            return nullptr;
        auto *model = p->property("model").value<ReportWidgetModel *>();
        const bool loaded = model && QTest::qWaitFor([model] {
            return model->dashboardLoaded() && !model->busy();
        }, 5000);
        return loaded ? model : nullptr;
    }

    // How many pixels of an item show a colour: a chart's section or line (a pie grows in over
    // its animation).
    int pixelsOf(QQuickItem *item, QRgb color) const
    {
        const QImage image = window->grabWindow();
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const qreal ratio = window->effectiveDevicePixelRatio();
        int count = 0;
        for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); y += 2)
            for (int x = int(area.left() * ratio); x < int(area.right() * ratio); x += 2)
                if (image.valid(x, y) && image.pixel(x, y) == color)
                    ++count;
        return count;
    }

    // Whether a tile shows the theme's card colour at its left edge: its colour fades over a
    // change of theme.
    bool tileSettled(const QString &name) const
    {
        QQuickItem *tile = shown(name);
        if (!tile)
            return false;
        const QPoint at = tile->mapToScene(QPointF(6, tile->height() / 2)).toPoint();
        return window->grabWindow().pixel(at) == Theme::instance()->onBackground().rgb();
    }

    // How many pixels of the dashboard's chart show the first section's colour.
    int firstSectionPixels(QQuickItem *chart) const { return pixelsOf(chart, 0xFF42A5F5u); }

    qsizetype dashboardCalls() const { return service->requestsTo(s("report/home")).size(); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY2(open(windowQml, QStringLiteral("tst_reportScreen")), qPrintable(failure()));
        navigator.window = window;
        Navigator::install(&navigator);
    }

    void cleanupTestCase()
    {
        Navigator::install(nullptr);
        closeWindow();
    }

    void init()
    {
        TestSupport::freshState();
        clock.install();
        Theme::instance()->setDark(false);
        QVERIFY(service.start());
        DemoReports::install(*service);
        DemoReports::installProductGroups(*service);
        Utils::state().setUserToken(s("token-owner"));
        Member owner;
        owner.id = s("owner");
        owner.name = s("Болд");
        owner.hasMaster = true;
        DataProvider::instance()->setMember(owner);
        DataProvider::instance()->setMasters(
            {master("M1", "Демо ресторан", {branch("B1", "M1", "Төв салбар"), branch("B2", "M1", "Зайсан салбар")}),
             master("M2", "Кофе шоп", {branch("B3", "M2", "Төв салбар")})});
    }

    void cleanup()
    {
        QVERIFY(closeOverlays());
        service.stop();
        demo.reset();
    }

    void dashboard()
    {
        ReportWidgetModel *model = showReports();
        QVERIFY(model);
        QCOMPARE(dashboardCalls(), 1);
        QCOMPARE(textOf(s("totalText")), s("1,845,300₮"));
        QCOMPARE(textOf(s("periodStart")), s("12.16 00:00"));
        QQuickItem *toggle = shown(s("chartToggle"));
        QVERIFY(toggle);
        QVERIFY(!shown(s("pieChart")));
        click(toggle);
        QQuickItem *chart = waitFor(s("pieChart"));
        QVERIFY(chart);
        // The first product's section is about a quarter of the ring.
        QTRY_VERIFY(firstSectionPixels(chart) > 300);
        QQuickItem *legend = shown(s("pieLegend"));
        QVERIFY(legend);
        QCOMPARE(findAll(s("legendRow_0"), legend, true).size(), 1);
        QVERIFY(shown(s("legendRow_4")));
        QVERIFY(!shown(s("legendRow_5")));
        QVERIFY(shown(s("productRow_7")));
        QVERIFY(waitForFrame());
        save(s("dashboard-light"));

        Theme::instance()->setDark(true);
        QVERIFY(waitForFrame());
        save(s("dashboard-dark"));
        // The chart and the theme asked for nothing.
        QCOMPARE(dashboardCalls(), 1);
    }

    // Under the home shell's floating tab bar (the room it covers handed in as bottomReserve),
    // the dashboard's last product row scrolls clear of the bar.
    void theLastRowClearsTheTabBar()
    {
        ReportWidgetModel *model = showReports();
        QVERIFY(model);
        QQuickItem *screen = page();
        QVERIFY(screen);
        const qreal reserve = 120;
        QVERIFY(screen->setProperty("bottomReserve", reserve));
        QQuickItem *toggle = shown(s("chartToggle"));
        QVERIFY(toggle);
        click(toggle);
        QVERIFY(waitFor(s("pieChart")));
        QQuickItem *flick = find(s("dashboardFlick"));
        QVERIFY(flick);
        QQuickItem *last = nullptr;
        QRectF row;
        // The chart and its legend lay out after they appear and the content grows with them, so
        // the flick is scrolled to its end again until the layout has settled.
        const auto scrolledToEnd = [&] {
            flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
            last = shown(s("productRow_7"));
            if (!last)
                return false;
            row = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
            return flick->property("contentHeight").toReal() > flick->height()
                && row.bottom() <= window->height() - reserve;
        };
        QTRY_VERIFY2(scrolledToEnd(),
                     qPrintable(QStringLiteral("row ends at %1 of %2").arg(row.bottom()).arg(window->height())));
        QVERIFY(waitForFrame());
        save(s("dashboard-end-light"));
        Theme::instance()->setDark(true);
        QVERIFY(waitForFrame());
        save(s("dashboard-end-dark"));
    }

    void failedLoad()
    {
        service->script("GET", s("report/home"), FakeReply::failure(s("Тайлан түр ажиллахгүй байна")));
        QMetaObject::invokeMethod(window, "showReports");
        QTRY_VERIFY(shown(s("dashboardFailure")));
        QVERIFY(textOf(s("dashboardFailure")).startsWith(s("Тайлан түр ажиллахгүй байна")));
        QVERIFY(waitForFrame());
        save(s("dashboard-failed"));
    }

    void filterSheet()
    {
        ReportWidgetModel *model = showReports();
        QVERIFY(model);
        QQuickItem *filter = shown(s("reportFilterButton"));
        QVERIFY(filter);
        click(filter);
        QVERIFY(waitOpened(s("reportFilterSheet")));
        // The report screen offers no separation switches.
        QVERIFY(!shown(s("filterMasterSeparation")));
        QVERIFY(!shown(s("filterBranchSeparation")));
        QVERIFY(waitSettled());
        save(s("filter"));

        QQuickItem *masterRow = shown(s("filterMasterRow"));
        QVERIFY(masterRow);
        click(masterRow);
        QVERIFY(waitOpened(s("reportChoiceSheet")));
        QVERIFY(waitSettled());
        QObject *sheet = popupOf(s("reportChoiceSheet"));
        QVERIFY(sheet);
        // All, and the owner's two restaurants: the list-sheet share of the window.
        const double windowHeight = sheet->property("windowHeight").toDouble();
        QVERIFY(windowHeight > 0);
        const double expected = ReportSheets::listShare(3, windowHeight);
        QCOMPARE(sheet->property("share").toDouble(), expected);
        QCOMPARE(sheet->property("fullHeight").toDouble(), expected * windowHeight);
        save(s("filter-restaurants"));
        QQuickItem *coffee = shown(s("choiceRow_2"));
        QVERIFY(coffee);
        click(coffee);
        QTRY_VERIFY(!shown(s("choiceList")));
        QTRY_COMPARE(model->filter().masterId(), s("M2"));

        QQuickItem *done = shown(s("filterDone"));
        QVERIFY(done);
        click(done);
        QTRY_COMPARE(dashboardCalls(), 2);
        const RecordedRequest last = service->requestsTo(s("report/home")).last();
        QCOMPARE(last.queryValue(s("masterId")), s("M2"));
        QCOMPARE(last.queryValue(s("branchId")), QString());
        QCOMPARE(last.queryValue(s("allMaster")), s("false"));
        QCOMPARE(last.queryValue(s("allBranch")), s("false"));
        // The other restaurant's report has five rows: the first one's sixth goes.
        QTRY_VERIFY(!shown(s("productRow_5")));
        QTRY_VERIFY(shown(s("productRow_4")));
    }

    // Opens a tab by its title and waits for its first load.
    bool openTab(ReportWidgetModel *model, int index)
    {
        QQuickItem *tab = shown(s("reportTab_%1").arg(index));
        if (!tab)
            return false;
        click(tab);
        QQuickItem *pager = shown(s("reportPager"));
        return pager && QTest::qWaitFor([&] {
            return model->selectedTab() == index && qFuzzyCompare(pager->property("contentX").toDouble() + 1, pager->width() * index + 1);
        }, 5000);
    }

    // On the demo service, every tab is seen for today; back on the dashboard the owner picks
    // "yesterday" in the preset sheet, then shows each other tab: each asks for yesterday, and the
    // revenue and category tabs show the dashboard's total.
    void everyTabFollowsANewPeriod()
    {
        demo = std::make_unique<DemoService>();
        QString error;
        QVERIFY2(demo->start(DemoServiceSettings::onFreePorts(s("vurn-report-screen-")), &error), qPrintable(error));
        TestSupport::useBaseUrl(demo->service().baseUrl());
        FakeMainService &peer = demo->service();
        const auto sent = [&peer](int tab) { return reportRequestsOf(peer, tab); };
        ReportWidgetModel *model = showReports();
        QVERIFY(model);
        QVERIFY(openTab(model, 1));
        QTRY_VERIFY(model->revenue()->loaded() && !model->revenue()->busy());
        QVERIFY(openTab(model, 2));
        QTRY_VERIFY(model->category()->loaded() && !model->category()->showsLoading());
        QVERIFY(openTab(model, 3));
        QTRY_VERIFY(model->product()->loaded() && !model->product()->showsLoading());
        QVERIFY(openTab(model, 0));
        const QString todayTotal = textOf(s("totalText"));
        QCOMPARE(textOf(s("revenueTotalValue")), todayTotal);

        QQuickItem *preset = shown(s("presetButton"));
        QVERIFY(preset);
        click(preset);
        QVERIFY(waitOpened(s("dateFilterSheet")));
        QVERIFY(waitSettled());
        QQuickItem *yesterday = find(s("filterRow_%1").arg(int(ReportPresets::yesterday)));
        QVERIFY(yesterday);
        QQuickItem *tap = find(s("tileTap"), yesterday);
        QVERIFY(tap);
        click(tap);
        QTRY_COMPARE(textOf(s("periodStart")), s("12.15 00:00"));
        QCOMPARE(textOf(s("periodEnd")), s("12.15 23:59"));
        QTRY_VERIFY(model->tabFresh(ReportWidgetModel::dashboardTab) && !model->busy());
        const QList<RecordedRequest> home = peer.requestsTo(s("report/home"));
        QVERIFY(!home.isEmpty());
        QCOMPARE(home.last().queryValue(s("startDate")), s("2026-12-15 00:00:00.000"));
        const QString total = textOf(s("totalText"));
        QVERIFY2(total != todayTotal, qPrintable(total));
        QVERIFY(waitNoOverlay());
        QVERIFY(waitSettled());
        save(s("new-period-dashboard"));

        const QList<int> tabs{ReportWidgetModel::revenueTab, ReportWidgetModel::categoryTab,
                              ReportWidgetModel::productTab};
        for (int tab : tabs) {
            const qsizetype before = sent(tab).size();
            QVERIFY(openTab(model, tab));
            QTRY_VERIFY2(sent(tab).size() > before, qPrintable(s("tab %1 asked nothing").arg(tab)));
            const RecordedRequest last = sent(tab).last();
            const bool withTime = tab == ReportWidgetModel::revenueTab;
            QCOMPARE(last.queryValue(s("startDate")), withTime ? s("2026-12-15T00:00:00.000") : s("2026-12-15"));
            QCOMPARE(last.queryValue(s("endDate")), withTime ? s("2026-12-15T23:59:59.000") : s("2026-12-15"));
            QTRY_VERIFY(model->tabFresh(tab));
        }
        QTRY_VERIFY(!model->revenue()->busy() && !model->category()->showsLoading() && !model->product()->showsLoading());
        QCOMPARE(textOf(s("revenueTotalValue")), total);
        QCOMPARE(textOf(s("categoryTotalValue")), total);
        QVERIFY(shown(s("productEntry_1")));
        QVERIFY(waitSettled());
        save(s("new-period-product"));
        // The tabs now answer yesterday: shown again, they start no load and ask nothing.
        QSignalSpy started(model, &ReportWidgetModel::refreshStarted);
        QVERIFY(openTab(model, 1));
        QVERIFY(waitSettled());
        save(s("new-period-revenue"));
        QVERIFY(openTab(model, 3));
        QVERIFY(waitSettled());
        QCOMPARE(started.size(), 0);
        QCOMPARE(sent(ReportWidgetModel::revenueTab).size(), 2);
        QCOMPARE(sent(ReportWidgetModel::productTab).size(), 2);
    }

    // The month's revenue by day with its chart, in light and dark; a row opens its detail.
    void revenueTab()
    {
        ReportWidgetModel *model = showReports();
        QVERIFY(model);
        model->applyPreset(ReportPresets::thisMonth);
        QVERIFY(openTab(model, 1));
        QTRY_VERIFY(shown(s("groupingButton")));
        model->applyGrouping(ReportFilter::byDay);
        QTRY_VERIFY(shown(s("revenueRow_0")));
        QTRY_VERIFY(!model->revenue()->busy());
        QCOMPARE(model->revenue()->rows().size(), 32);
        QQuickItem *toggle = shown(s("revenueGraphToggle"));
        QVERIFY(toggle);
        click(toggle);
        QQuickItem *chartView = waitFor(s("revenueChartView"));
        QVERIFY(chartView);
        QVERIFY(shown(s("revenueLeftLabels")) || find(s("revenueLeftLabels")));
        // Both restaurants' lines are drawn: green for the first, blue for the second.
        QTRY_VERIFY(chartView->property("count").toInt() > 0);
        QTRY_VERIFY(pixelsOf(chartView, 0xFF388E3Cu) > 40);
        QTRY_VERIFY(pixelsOf(chartView, 0xFF1976D2u) > 40);
        QVERIFY(waitSettled());
        save(s("revenue-light"));
        Theme::instance()->setDark(true);
        QTRY_VERIFY(tileSettled(s("revenueRow_0")));
        save(s("revenue-dark"));
        Theme::instance()->setDark(false);
        // The rows fade back to the light colours before the next picture.
        QTRY_VERIFY(tileSettled(s("revenueRow_0")));

        // A double tap on the chart zooms in.
        QQuickItem *area = shown(s("revenueChartArea"));
        QVERIFY(area);
        const QPointF middle = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
        QTRY_VERIFY(model->revenue()->zoomed());
        QVERIFY(model->revenue()->maxX() - model->revenue()->minX() < 15);
        // The chart paints its new lines on a later frame than the labels.
        QVERIFY(waitForFrame());
        QVERIFY(waitForFrame());
        QVERIFY(waitSettled());
        save(s("revenue-zoomed"));

        QQuickItem *row = shown(s("revenueRow_0"));
        QVERIFY(row);
        click(row);
        QQuickItem *detail = waitFor(s("revenueDetailPie"));
        QVERIFY(detail);
        QTRY_VERIFY(shown(s("revenueDetailRow_4")));
        // The pie is drawn: its first section, the card payments, is over a quarter of the ring.
        QQuickItem *detailChart = shown(s("revenueDetailPieChart"));
        QVERIFY(detailChart);
        QTRY_VERIFY(pixelsOf(detailChart, 0xFF00ACC1u) > 300);
        QCOMPARE(service->requestsTo(s("report/revenue/detail")).last().queryValue(s("day")), s("16"));
        QVERIFY(waitSettled());
        save(s("revenue-detail-light"));
        Theme::instance()->setDark(true);
        QTRY_VERIFY(tileSettled(s("revenueDetailRow_0")));
        save(s("revenue-detail-dark"));
    }

    // The category tab of the month: a tap on a row marks it, in light and dark.
    void categoryTab()
    {
        ReportWidgetModel *model = showReports();
        QVERIFY(model);
        model->applyPreset(ReportPresets::thisMonth);
        QVERIFY(openTab(model, 2));
        QTRY_VERIFY(shown(s("categoryRow_3")));
        QTRY_VERIFY(!model->category()->showsLoading());
        QVERIFY(shown(s("categoryPieChart")));
        // The rows settle before the tap, so it lands on the row it aims at.
        QVERIFY(waitSettled());
        QQuickItem *row = shown(s("categoryRow_1"));
        QVERIFY(row);
        const QPointer<QQuickItem> tapped(row);
        click(row);
        QTRY_COMPARE(model->category()->touchedIndex(), 1);
        // The mark changes the row in place: the row under the pointer is the one tapped, not a
        // new one made for it.
        QVERIFY(waitForFrame());
        QVERIFY(tapped);
        QCOMPARE(shown(s("categoryRow_1")), tapped.data());
        QVERIFY(waitSettled());
        save(s("category-light"));
        Theme::instance()->setDark(true);
        QTRY_VERIFY(tileSettled(s("categoryRow_0")));
        save(s("category-dark"));
    }

    void productTab()
    {
        ReportWidgetModel *model = showReports();
        QVERIFY(model);
        model->applyPreset(ReportPresets::thisMonth);
        QVERIFY(openTab(model, 3));
        QTRY_VERIFY(shown(s("productEntry_1")));
        QTRY_VERIFY(!model->product()->showsLoading());
        // By day: the month's days, newest first.
        model->applyGrouping(ReportFilter::byDay);
        QTRY_VERIFY(model->product()->entryCount() > 50);
        QTRY_VERIFY(!model->product()->showsLoading());
        QVERIFY(shown(s("productSearch")));
        QVERIFY(waitSettled());
        save(s("product-light"));
        // Scrolling near the end builds more.
        QQuickItem *list = shown(s("productList"));
        QVERIFY(list);
        const int before = model->product()->shownCount();
        QCOMPARE(before, 50);
        ProductTabModel *tab = model->product();
        QVERIFY(QTest::qWaitFor([&] {
            // Down to the end of what is built, again and again, until all is built.
            list->setProperty("contentY", list->property("originY").toDouble()
                                              + list->property("contentHeight").toDouble() - list->height());
            return tab->shownCount() == tab->entryCount();
        }, 10000));
        QTRY_VERIFY(!shown(s("productMore")));
        Theme::instance()->setDark(true);
        // Back to the top: the first entries show again, with no pull started on the way.
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtBeginning"));
        QTRY_VERIFY(shown(s("productEntry_1")));
        QVERIFY(!model->product()->showsLoading());
        QVERIFY(waitForFrame());
        save(s("product-dark"));
        // Back on the loaded dashboard: it is not loaded again.
        const qsizetype calls = dashboardCalls();
        QVERIFY(openTab(model, 0));
        QCOMPARE(dashboardCalls(), calls);
    }
};

QTEST_MAIN(TestReportScreen)
#include "tst_reportScreen.moc"
