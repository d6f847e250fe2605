/*
 * Starts a demo service for each data row, points the application at it, and drives one report
 * model through a period to compare three figures. A row names either a preset or a pair of days;
 * the test applies it, loads the tabs, waits for them all and only then reads the totals. The
 * fixed clock must be installed before the service starts and the model is built, so that both see
 * the same day.
 */
#include "categoryTabModel.h"
#include "demoService.h"
#include "fixedClock.h"
#include "reportPresets.h"
#include "reportWidgetModel.h"
#include "revenueTabModel.h"
#include "testSupport.h"

#include <QtTest>
#include <memory>

// The report screen's tabs on the demo service: for one period, the dashboard, the revenue tab
// and the category tab show the same total.
class TestReportTotals : public QObject
{
    Q_OBJECT

    // Wednesday 16 December 2026, 14:30: the demo's orders of the day stand before it.
    FixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(14, 30))};
    std::unique_ptr<DemoService> demo;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        clock.install();
        demo = std::make_unique<DemoService>();
        QString error;
        QVERIFY2(demo->start(DemoServiceSettings::onFreePorts(QStringLiteral("vurn-report-totals-")), &error),
                 qPrintable(error));
        TestSupport::useBaseUrl(demo->service().baseUrl());
    }

    void cleanup() { demo.reset(); }

    void tabsShowOneTotal_data()
    {
        QTest::addColumn<int>("preset"); // -1: the days below
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        const QDate today(2026, 12, 16);
        QTest::newRow("today") << int(ReportPresets::today) << QDate() << QDate();
        // Both ends are 12 December, a period of a single day.
        QTest::newRow("a past day") << -1 << today.addDays(-4) << today.addDays(-4);
        QTest::newRow("this week") << int(ReportPresets::this7Days) << QDate() << QDate();
        // Runs from 6 to 12 December, seven days counting both ends.
        QTest::newRow("a week before") << -1 << today.addDays(-10) << today.addDays(-4);
    }

    void tabsShowOneTotal()
    {
        QFETCH(int, preset);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        ReportWidgetModel report;
        if (preset >= 0)
            report.applyPreset(preset);
        else
            report.applyRange(first, last);
        // The dashboard (the tab shown) loads by itself; the other two are asked for.
        report.refresh(ReportWidgetModel::revenueTab);
        report.refresh(ReportWidgetModel::categoryTab);
        // Loaded alone could hold while another load is running, and not busy alone could hold
        // before the first load has begun, so both are required.
        QVERIFY(QTest::qWaitFor([&] {
            return report.dashboardLoaded() && !report.busy() && report.revenue()->loaded() && !report.revenue()->busy()
                && report.category()->loaded() && !report.category()->showsLoading();
        }, 20000));
        QVERIFY(report.error().isEmpty());
        QVERIFY(report.revenue()->error().isEmpty());
        QVERIFY(report.category()->error().isEmpty());
        // A failed check returns from the test, so the pointers dereferenced below are set.
        QVERIFY(report.reportHome() && report.reportHome()->totalPrice);

        const double dashboard = report.reportHome()->totalPrice->price;
        const double revenue = report.revenue()->total();
        const double categories = CategoryChart::total(report.category()->summaries());
        // Three empty reports would agree at zero; these two checks keep that from passing.
        QVERIFY(dashboard > 0);
        QVERIFY(!report.category()->summaries().isEmpty());
        // The sums are doubles, so they may differ by less than half a hundredth: 100.004 matches
        // 100, 100.01 does not.
        QVERIFY2(qAbs(revenue - dashboard) < 0.005, qPrintable(QStringLiteral("revenue %1, dashboard %2")
                                                                   .arg(revenue, 0, 'f', 2).arg(dashboard, 0, 'f', 2)));
        QVERIFY2(qAbs(categories - dashboard) < 0.005, qPrintable(QStringLiteral("categories %1, dashboard %2")
                                                                      .arg(categories, 0, 'f', 2).arg(dashboard, 0, 'f', 2)));
    }
};

QTEST_GUILESS_MAIN(TestReportTotals)
#include "tst_reportTotals.moc"
