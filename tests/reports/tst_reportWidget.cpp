#include "demoReports.h"
#include "fixedClock.h"
#include "lang.h"
#include "reportPresets.h"
#include "reportRequests.h"
#include "reportWidgetModel.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QSignalSpy>
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

// The report screen's state against a fake service: the first load, the presets and the
// hand-picked periods, the load rules of the tabs, the groupings, the trend and the chart, and
// failed loads.

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QDateTime at(const char *text)
{
    return QDateTime::fromString(s(text), s("yyyy-MM-dd HH:mm:ss"));
}

using Query = QList<QPair<QString, QString>>;
// Delivers what the model queued (its tab loads start from posted calls) without letting any
// time pass, so that a load it should not start would have started by now.
void runQueued()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
} // namespace

class TestReportWidget : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // Wednesday 16 December 2026, 10:30.
    FixedClock clock{at("2026-12-16 10:30:00")};

    qsizetype dashboardCalls() const { return service->requestsTo(s("report/home")).size(); }

    QList<RecordedRequest> sentBy(int tab) const { return reportRequestsOf(*service, tab); }

    // Whether the tab's load has come back.
    static bool idle(ReportWidgetModel &model, int tab)
    {
        switch (tab) {
        case ReportWidgetModel::dashboardTab:
            return !model.busy();
        case ReportWidgetModel::revenueTab:
            return !model.revenue()->busy();
        case ReportWidgetModel::categoryTab:
            return !model.category()->showsLoading();
        default:
            return !model.product()->showsLoading();
        }
    }

    // Shows the tab by a tap and waits for the load it starts, if it is to start one.
    bool show(ReportWidgetModel &model, int tab)
    {
        const bool loads = tab == ReportWidgetModel::categoryTab || !model.tabFresh(tab);
        QSignalSpy started(&model, &ReportWidgetModel::refreshStarted);
        model.changeTab(tab, true);
        return QTest::qWaitFor([&] { return (!loads || !started.isEmpty()) && idle(model, tab); }, 5000);
    }

    // A started screen model that has loaded every tab for today, on the dashboard again.
    std::unique_ptr<ReportWidgetModel> everyTabLoaded()
    {
        auto model = loaded();
        if (!model)
            return nullptr;
        for (int tab : {1, 2, 3, 0})
            if (!show(*model, tab))
                return nullptr;
        return model;
    }

    // A started screen model whose first dashboard load has come back.
    std::unique_ptr<ReportWidgetModel> loaded()
    {
        auto model = std::make_unique<ReportWidgetModel>();
        model->start();
        if (!QTest::qWaitFor([&] { return model->dashboardLoaded() && !model->busy(); }, 5000))
            return nullptr;
        return model;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        clock.install();
        QVERIFY(service.start());
        DemoReports::install(*service);
        DemoReports::installProductGroups(*service);
    }

    void cleanup() { service.stop(); }

    void firstRequest()
    {
        ReportWidgetModel model;
        QCOMPARE(model.selectedTab(), 0);
        QCOMPARE(model.presetKey(), s("today"));
        QVERIFY(model.presetSelected());
        QCOMPARE(model.startText(), s("12.16 00:00"));
        QCOMPARE(model.endText(), s("12.16 23:59"));
        QVERIFY(!model.showChart());
        // Nothing is asked before the screen starts.
        QCOMPARE(dashboardCalls(), 0);
        model.start();
        QTRY_VERIFY(model.dashboardLoaded());
        const QList<RecordedRequest> calls = service->requestsTo(s("report/home"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).method, QByteArray("GET"));
        const Query expected{{s("masterId"), s("")},
                             {s("branchId"), s("")},
                             {s("productId"), s("null")},
                             {s("startDate"), s("2026-12-16 00:00:00.000")},
                             {s("endDate"), s("2026-12-16 23:59:59.000")},
                             {s("allMaster"), s("false")},
                             {s("allBranch"), s("false")}};
        QCOMPARE(calls.at(0).query, expected);
        // The demo's day and its best sellers.
        QCOMPARE(model.totalText(), s("1,845,300₮"));
        QCOMPARE(model.listRowList().size(), 8);
        QVERIFY(model.error().isEmpty());
        // Loaded once.
        runQueued();
        QVERIFY(!model.busy()); // no second load under way
        QCOMPARE(dashboardCalls(), 1);
    }

    void presetReloads()
    {
        auto model = loaded();
        QVERIFY(model);
        QSignalSpy started(model.get(), &ReportWidgetModel::refreshStarted);
        model->applyPreset(6);
        QTRY_COMPARE(dashboardCalls(), 2);
        QCOMPARE(started.size(), 1);
        QCOMPARE(model->presetKey(), s("prev_month"));
        const RecordedRequest last = service->requestsTo(s("report/home")).last();
        QCOMPARE(last.queryValue(s("startDate")), s("2026-11-01 00:00:00.000"));
        QCOMPARE(last.queryValue(s("endDate")), s("2026-11-30 23:59:59.000"));
        // "all_day" keeps the period in effect and reloads.
        model->applyPreset(0);
        QTRY_COMPARE(dashboardCalls(), 3);
        QCOMPARE(model->presetKey(), s("all_day"));
        QCOMPARE(model->startDate(), at("2026-11-01 00:00:00"));
        QCOMPARE(model->endDate(), at("2026-11-30 23:59:59"));
    }

    // A picked range runs to the end of its last day and reads as a custom period.
    void pickedRange()
    {
        auto model = loaded();
        QVERIFY(model);
        model->applyRange(QDate(2026, 12, 1), QDate(2026, 12, 7));
        QTRY_COMPARE(dashboardCalls(), 2);
        QCOMPARE(model->presetKey(), s("custom"));
        QCOMPARE(model->datePreset(), 0);
        QVERIFY(model->customPeriod());
        const RecordedRequest last = service->requestsTo(s("report/home")).last();
        QCOMPARE(last.queryValue(s("startDate")), s("2026-12-01 00:00:00.000"));
        QCOMPARE(last.queryValue(s("endDate")), s("2026-12-07 23:59:59.000"));
        // A preset makes it a preset again.
        model->applyPreset(1);
        QCOMPARE(model->presetKey(), s("today"));
        QVERIFY(!model->customPeriod());
    }

    void tabLoadRules()
    {
        auto model = loaded();
        QVERIFY(model);
        QSignalSpy started(model.get(), &ReportWidgetModel::refreshStarted);
        QSignalSpy jumps(model.get(), &ReportWidgetModel::pageJumpRequested);
        model->changeTab(2, true);
        QTRY_COMPARE(started.size(), 1);
        QCOMPARE(started.at(0).at(0).toInt(), 2);
        QCOMPARE(jumps.size(), 1);
        // The pager's own report of the page changes nothing.
        model->changeTab(2, false);
        // Back on the loaded dashboard: no load.
        model->changeTab(0, true);
        // The category tab loads every time it is entered.
        model->changeTab(2, true);
        QTRY_COMPARE(started.size(), 2);
        QCOMPARE(started.at(1).at(0).toInt(), 2);
        runQueued();
        QCOMPARE(started.size(), 2);
        QCOMPARE(dashboardCalls(), 1);
    }

    // Every tab loaded for today, a change made on one tab, then another tab shown: it loads
    // with the choice now made when its report answers another one, and sends nothing when its
    // report still answers this one (the category tab loads whenever it is entered). A grouping
    // lays out only its own tab's rows.
    void staleTabsLoadWhenShown_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("from"); // the tab the change is made on
        QTest::addColumn<int>("tab"); // the tab shown after it
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("branchId");
        const QDateTime today = at("2026-12-16 00:00:00");
        const QDateTime todayEnd = at("2026-12-16 23:59:59");
        const struct
        {
            const char *change;
            int from;
            QDateTime start;
            QDateTime end;
            const char *branchId;
            // Which tabs, shown after it, load.
            QList<int> stale;
        } changes[] = {
            {"yesterday", 0, at("2026-12-15 00:00:00"), at("2026-12-15 23:59:59"), "", {1, 2, 3}},
            {"range", 0, at("2026-12-01 00:00:00"), at("2026-12-07 23:59:59"), "", {1, 2, 3}},
            {"branch", 0, today, todayEnd, "B1", {1, 2, 3}},
            // The sheet's edits stay in the filter: every report already loaded answers another
            // choice.
            {"branch, sheet dismissed", 0, today, todayEnd, "B1", {1, 2, 3}},
            // The category and product requests carry the days alone.
            {"time of day", 1, at("2026-12-16 09:00:00"), at("2026-12-16 17:00:00"), "", {0, 2}},
            {"revenue grouping", 1, today, todayEnd, "", {2}},
            {"product grouping", 3, today, todayEnd, "", {2}},
        };
        for (const auto &c : changes) {
            for (int tab = 0; tab < ReportWidgetModel::tabCount; ++tab) {
                if (tab == c.from)
                    continue;
                QTest::addRow("%s, then tab %d", c.change, tab) << s(c.change) << c.from << tab << c.stale.contains(tab)
                                                                << c.start << c.end << s(c.branchId);
            }
        }
    }

    void staleTabsLoadWhenShown()
    {
        QFETCH(QString, change);
        QFETCH(int, from);
        QFETCH(int, tab);
        QFETCH(bool, loads);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, branchId);
        auto model = everyTabLoaded();
        QVERIFY(model);
        QVERIFY(show(*model, from));
        if (change == s("yesterday")) {
            model->applyPreset(ReportPresets::yesterday);
        } else if (change == s("range")) {
            model->applyRange(QDate(2026, 12, 1), QDate(2026, 12, 7));
        } else if (change.startsWith(s("branch"))) {
            Branch centre;
            centre.id = s("B1");
            centre.masterId = s("M1");
            Master restaurant;
            restaurant.id = s("M1");
            restaurant.branches = {centre};
            model->filter().master = restaurant;
            model->filter().branch = centre;
            if (change == s("branch"))
                model->applyFilter();
        } else if (change == s("time of day")) {
            model->applyTimes(QTime(9, 0), QTime(17, 0));
        } else {
            model->applyGrouping(ReportFilter::byDay);
        }
        runQueued();
        QTRY_VERIFY(idle(*model, from));
        QCOMPARE(model->startDate(), start);
        QCOMPARE(model->endDate(), end);

        const qsizetype before = sentBy(tab).size();
        QSignalSpy started(model.get(), &ReportWidgetModel::refreshStarted);
        model->changeTab(tab, true);
        runQueued();
        if (!loads) {
            // No load started (a started one would reach the fake only later).
            QCOMPARE(started.size(), 0);
            QCOMPARE(sentBy(tab).size(), before);
            QVERIFY(model->tabFresh(tab));
            return;
        }
        QTRY_VERIFY(sentBy(tab).size() > before);
        QTRY_VERIFY(idle(*model, tab));
        QVERIFY(model->tabFresh(tab));
        const RecordedRequest last = sentBy(tab).last();
        QCOMPARE(last.queryValue(s("branchId")), branchId);
        switch (tab) {
        case ReportWidgetModel::dashboardTab:
            QCOMPARE(last.queryValue(s("startDate")), start.toString(s("yyyy-MM-dd HH:mm:ss.zzz")));
            QCOMPARE(last.queryValue(s("endDate")), end.toString(s("yyyy-MM-dd HH:mm:ss.zzz")));
            break;
        case ReportWidgetModel::revenueTab:
            QCOMPARE(last.queryValue(s("startDate")), start.toString(s("yyyy-MM-ddTHH:mm:ss.zzz")));
            QCOMPARE(last.queryValue(s("endDate")), end.toString(s("yyyy-MM-ddTHH:mm:ss.zzz")));
            break;
        default:
            QCOMPARE(last.queryValue(s("startDate")), start.toString(s("yyyy-MM-dd")));
            QCOMPARE(last.queryValue(s("endDate")), end.toString(s("yyyy-MM-dd")));
            break;
        }
        // Shown again, the tab now fresh sends nothing (the category tab loads again).
        model->changeTab(from, true);
        runQueued();
        QTRY_VERIFY(idle(*model, from));
        const qsizetype loadedOnce = sentBy(tab).size();
        started.clear();
        model->changeTab(tab, true);
        runQueued();
        if (tab == ReportWidgetModel::categoryTab) {
            QTRY_VERIFY(sentBy(tab).size() > loadedOnce);
        } else {
            QCOMPARE(started.size(), 0);
            QCOMPARE(sentBy(tab).size(), loadedOnce);
        }
    }

    // A change whose tab is left before its load ran: that tab was never loaded for the change,
    // and loads when it is shown again.
    void aTabLeftBeforeItsLoadIsStale_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("yesterday on the dashboard") << 0;
        QTest::newRow("by day on the product tab") << 3;
    }

    void aTabLeftBeforeItsLoadIsStale()
    {
        QFETCH(int, from);
        auto model = everyTabLoaded();
        QVERIFY(model);
        QVERIFY(show(*model, from));
        if (from == ReportWidgetModel::dashboardTab)
            model->applyPreset(ReportPresets::yesterday);
        else
            model->applyGrouping(ReportFilter::byDay);
        // The revenue tab, tapped before the change's load ran, takes that load.
        model->changeTab(ReportWidgetModel::revenueTab, true);
        runQueued();
        QTRY_VERIFY(idle(*model, ReportWidgetModel::revenueTab));
        QVERIFY(model->tabFresh(ReportWidgetModel::revenueTab));
        QVERIFY(!model->tabFresh(from));
        const qsizetype before = sentBy(from).size();
        model->changeTab(from, true);
        QTRY_COMPARE(sentBy(from).size(), before + 1);
        QTRY_VERIFY(idle(*model, from));
        QVERIFY(model->tabFresh(from));
        if (from == ReportWidgetModel::dashboardTab) {
            QCOMPARE(sentBy(from).last().queryValue(s("startDate")), s("2026-12-15 00:00:00.000"));
            // The demo's one day.
            QCOMPARE(model->totalText(), s("1,845,300₮"));
        } else {
            // By day now: the day's header, then its products.
            QVERIFY(!model->product()->allEntries().isEmpty());
            QCOMPARE(model->product()->allEntries().first().text, s("2026.12.16"));
        }
    }

    // The revenue tab's first load (today) answers slowly; meanwhile the owner goes to the
    // dashboard and picks yesterday. The late reply for today leaves the tab stale: shown again,
    // it loads yesterday. Shown while a load of the choice in effect runs, it sends no second one.
    void aLateReplyOfAnOldPeriodLeavesTheTabStale()
    {
        // The revenue of a period: 1000 for each of its first day's day of the month; today's
        // answers slowly.
        service->on("GET", s("report/revenues"), [](const RecordedRequest &request) {
            const QDate day = QDate::fromString(request.queryValue(s("startDate")).left(10), s("yyyy-MM-dd"));
            const QJsonObject row{{s("masterName"), s("Демо ресторан")}, {s("branchName"), s("Бүх салбар")},
                                  {s("year"), day.year()}, {s("month"), day.month()},
                                  {s("price"), day.day() * 1000}};
            FakeReply reply = FakeReply::envelope(QJsonObject{{s("months"), QJsonArray{row}}});
            if (day == QDate(2026, 12, 16))
                reply.delayMs = 1500;
            return reply;
        });
        auto model = loaded();
        QVERIFY(model);
        const auto revenueCalls = [this] { return service->requestsTo(s("report/revenues")).size(); };
        model->changeTab(ReportWidgetModel::revenueTab, true);
        QTRY_COMPARE(revenueCalls(), 1);
        QVERIFY(model->revenue()->busy());
        // Away and back while today's load runs: it already answers today.
        model->changeTab(ReportWidgetModel::dashboardTab, true);
        runQueued();
        model->changeTab(ReportWidgetModel::revenueTab, true);
        runQueued();
        QVERIFY(model->tabFresh(ReportWidgetModel::revenueTab));
        model->changeTab(ReportWidgetModel::dashboardTab, true);
        runQueued();
        model->applyPreset(ReportPresets::yesterday);
        QTRY_COMPARE(dashboardCalls(), 2);
        QVERIFY(model->revenue()->busy());
        // Today's reply comes after yesterday was chosen.
        QTRY_VERIFY(!model->revenue()->busy());
        QCOMPARE(revenueCalls(), 1);
        QCOMPARE(model->revenue()->totalText(), s("16,000₮"));
        QVERIFY(!model->tabFresh(ReportWidgetModel::revenueTab));
        model->changeTab(ReportWidgetModel::revenueTab, true);
        QTRY_COMPARE(revenueCalls(), 2);
        QCOMPARE(service->requestsTo(s("report/revenues")).last().queryValue(s("startDate")),
                 s("2026-12-15T00:00:00.000"));
        QTRY_COMPARE(model->revenue()->totalText(), s("15,000₮"));
        QVERIFY(model->tabFresh(ReportWidgetModel::revenueTab));
    }

    // The trigger loads the tab selected when it runs, not when it was asked.
    void triggerReadsTheTabWhenItRuns()
    {
        ReportWidgetModel model;
        QSignalSpy started(&model, &ReportWidgetModel::refreshStarted);
        model.start();
        model.changeTab(1, true);
        QTRY_VERIFY(started.size() >= 1);
        runQueued();
        for (const QList<QVariant> &call : started)
            QCOMPARE(call.at(0).toInt(), 1);
        QCOMPARE(dashboardCalls(), 0);
    }

    void groupingChoice_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("loads");
        QTest::newRow("revenue, the same grouping") << 1 << 1 << false;
        QTest::newRow("revenue, another grouping") << 1 << 0 << true;
        QTest::newRow("product, another grouping") << 3 << 2 << true;
    }

    void groupingChoice()
    {
        QFETCH(int, tab);
        QFETCH(int, value);
        QFETCH(bool, loads);
        auto model = loaded();
        QVERIFY(model);
        model->changeTab(tab, true);
        QSignalSpy started(model.get(), &ReportWidgetModel::refreshStarted);
        runQueued();
        started.clear();
        model->applyGrouping(value);
        runQueued();
        QCOMPARE(started.size(), loads ? 1 : 0);
        QVERIFY(model->groupingSelected());
        QVERIFY(!model->presetSelected());
        QCOMPARE(model->datePreset(), 0);
        QCOMPARE(tab == 1 ? model->filter().revenueGrouping : model->filter().productGrouping, value);
        QCOMPARE(model->revenueGroupChosen(), tab == 1);
        QCOMPARE(model->productGroupChosen(), tab == 3);
    }

    void groupingOnTheDashboardDoesNothing()
    {
        auto model = loaded();
        QVERIFY(model);
        QSignalSpy period(model.get(), &ReportWidgetModel::periodChanged);
        model->applyGrouping(0);
        QCOMPARE(period.size(), 0);
        QCOMPARE(model->filter().revenueGrouping, 1);
        QVERIFY(model->presetSelected());
    }

    void timeOfDayCorrection()
    {
        auto model = loaded();
        QVERIFY(model);
        QSignalSpy snack(model.get(), &ReportWidgetModel::snackRequested);
        model->applyTimes(QTime(23, 30), QTime(22, 0));
        QCOMPARE(model->startDate(), at("2026-12-16 23:30:00"));
        QCOMPARE(model->endDate(), at("2026-12-17 00:30:00"));
        QCOMPARE(snack.size(), 1);
        QCOMPARE(snack.at(0).at(0).toString(), Lang::get(s("end_time_must_be_after_start_time")));
    }

    void trendAndChartAskNothing()
    {
        auto model = loaded();
        QVERIFY(model);
        QAbstractItemModelTester tester(model->listRows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->listRows()->rowCount(), 8);
        model->toggleChart();
        QVERIFY(model->showChart());
        QVERIFY(model->pieDrawable());
        QCOMPARE(model->legendRows().size(), 5);
        // Another trend: the list's rows change in place, the extra rows go.
        QSignalSpy reset(model->listRows(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(model->listRows(), &QAbstractItemModel::rowsRemoved);
        model->applyTrend(DashboardChart::highReturns);
        QCOMPARE(model->trendKey(), s("high_returns"));
        QCOMPARE(model->listRowList().size(), 3);
        QCOMPARE(model->listRows()->rowCount(), 3);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(removed.size(), 1);
        model->toggleChart();
        QVERIFY(!model->showChart());
        runQueued();
        QVERIFY(!model->busy()); // no second load under way
        QCOMPARE(dashboardCalls(), 1);
    }

    void filterReachesTheRequest()
    {
        auto model = loaded();
        QVERIFY(model);
        Master coffee;
        coffee.id = s("M2");
        coffee.name = s("Кофе шоп");
        model->filter().master = coffee;
        model->applyFilter();
        QTRY_COMPARE(dashboardCalls(), 2);
        const RecordedRequest last = service->requestsTo(s("report/home")).last();
        QCOMPARE(last.queryValue(s("masterId")), s("M2"));
        QCOMPARE(last.queryValue(s("allMaster")), s("false"));
        QTRY_COMPARE(model->listRowList().size(), 5);
    }

    // A failed load is told; it never reads as an empty report.
    void failureIsShown_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << FakeReply::failure(s("Тайлан түр ажиллахгүй байна")) << s("Тайлан түр ажиллахгүй байна");
        QTest::newRow("unreadable") << FakeReply::envelope(QJsonObject{{s("highs"), s("many")}})
                                    << Lang::get(s("server_reply_unreadable"));
        QTest::newRow("server error") << FakeReply::raw(500, "boom") << QString();
    }

    void failureIsShown()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        service->script("GET", s("report/home"), reply);
        ReportWidgetModel model;
        model.start();
        QTRY_VERIFY(!model.error().isEmpty());
        QTRY_VERIFY(!model.busy());
        QVERIFY(!model.dashboardLoaded());
        QVERIFY2(model.error().startsWith(message), qPrintable(model.error()));
        // A pull tries again; the report replaces the failure.
        model.refresh(0);
        QTRY_VERIFY(model.dashboardLoaded());
        QVERIFY(model.error().isEmpty());
        // A later failure keeps the report and tells the failure.
        service->script("GET", s("report/home"), reply);
        model.refresh(0);
        QTRY_VERIFY(!model.error().isEmpty());
        QVERIFY(model.dashboardLoaded());
        QCOMPARE(model.totalText(), s("1,845,300₮"));
    }

    // Yesterday's dashboard answers slowly; today is chosen before it does. Today is loaded after
    // it, and the dashboard ends with today's report.
    void aPeriodChosenDuringASlowLoadWins()
    {
        QJsonObject yesterday = DemoReports::dashboard(QString(), QString(), at("2026-12-15 00:00:00"),
                                                       at("2026-12-15 23:59:59"));
        QJsonObject total = yesterday.value(s("totalPrice")).toObject();
        total.insert(s("price"), 1000);
        yesterday.insert(s("totalPrice"), total);
        FakeReply slow = FakeReply::envelope(yesterday);
        slow.delayMs = 600;
        service->script("GET", s("report/home"), slow);
        ReportWidgetModel model;
        model.applyPreset(ReportPresets::yesterday);
        QTRY_VERIFY(model.busy());
        model.applyPreset(ReportPresets::today);
        QTRY_VERIFY(!model.busy());
        QCOMPARE(dashboardCalls(), 2);
        const QList<RecordedRequest> calls = service->requestsTo(s("report/home"));
        QCOMPARE(calls.at(0).queryValue(s("startDate")), s("2026-12-15 00:00:00.000"));
        QCOMPARE(calls.at(1).queryValue(s("startDate")), s("2026-12-16 00:00:00.000"));
        QCOMPARE(model.totalText(), s("1,845,300₮"));
        QVERIFY(model.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReportWidget)
#include "tst_reportWidget.moc"
