#include "demoReports.h"
#include "fixedClock.h"
#include "lang.h"
#include "recordingNavigator.h"
#include "reportWidgetModel.h"
#include "revenueDetailModel.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

// The revenue, category and product tabs and the revenue detail against a fake service: what
// each asks for, the rows it shows, the list revealed fifty entries at a time, and failed loads
// that keep the rows shown.

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QDateTime at(const char *text)
{
    return QDateTime::fromString(s(text), s("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject productRow(const QString &name, const QDate &day)
{
    return QJsonObject{{s("masterName"), s("Демо ресторан")}, {s("branchName"), s("Төв салбар")},
                       {s("id"), name}, {s("name"), name},
                       {s("year"), day.year()}, {s("month"), day.month()},
                       {s("qty"), 2}, {s("price"), 19000},
                       {s("date"), QDateTime(day, QTime(0, 0)).toString(Qt::ISODate)}};
}
} // namespace

class TestReportTabs : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // Wednesday 16 December 2026, 10:30.
    FixedClock clock{at("2026-12-16 10:30:00")};

    qsizetype calls(const char *path) const { return service->requestsTo(s(path)).size(); }

    // A screen model on the tab, its first load of that tab come back.
    std::unique_ptr<ReportWidgetModel> onTab(int tab)
    {
        auto model = std::make_unique<ReportWidgetModel>();
        model->changeTab(tab, true);
        const bool done = QTest::qWaitFor([&] {
            switch (tab) {
            case ReportWidgetModel::revenueTab:
                return model->revenue()->loaded() && !model->revenue()->busy();
            case ReportWidgetModel::categoryTab:
                return !model->category()->showsLoading();
            default:
                return model->product()->loaded() && !model->product()->showsLoading();
            }
        }, 5000);
        return done ? std::move(model) : nullptr;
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

    void revenueRequestAndRows()
    {
        auto model = onTab(ReportWidgetModel::revenueTab);
        QVERIFY(model);
        const QList<RecordedRequest> sent = service->requestsTo(s("report/revenues"));
        QCOMPARE(sent.size(), 1);
        const QList<QPair<QString, QString>> expected{{s("masterId"), s("")},
                                                      {s("branchId"), s("")},
                                                      {s("allMaster"), s("false")},
                                                      {s("allBranch"), s("false")},
                                                      {s("startDate"), s("2026-12-16T00:00:00.000")},
                                                      {s("endDate"), s("2026-12-16T23:59:59.000")}};
        QCOMPARE(sent.at(0).query, expected);
        // By month (the grouping at start): one month row per restaurant.
        RevenueTabModel *tab = model->revenue();
        QAbstractItemModelTester tester(tab->rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(tab->rows().size(), 2);
        QCOMPARE(tab->rows().at(0).subTitle, s("Кофе шоп"));
        // By day at once, without a request, when the grouping changes on the loaded report.
        tab->setGrouping(0);
        QVERIFY(!tab->rows().isEmpty());
        QCOMPARE(tab->rows().at(0).title, s("2026.12.16"));
        // The detail of a row: the period's parts.
        RecordingNavigator navigator;
        tab->openRow(0);
        QCOMPARE(navigator.opened.size(), 1);
        const QVariantMap args = navigator.opened.at(0).arguments;
        QCOMPARE(navigator.opened.at(0).route, s("ReportRevenueDetailV2"));
        QCOMPARE(args.value(s("year")).toInt(), 2026);
        QCOMPARE(args.value(s("month")).toInt(), 12);
        QCOMPARE(args.value(s("day")).toInt(), 16);
        QCOMPARE(args.value(s("subTitle")).toString(), s("Кофе шоп | Төв салбар"));
        // Back to the month rows: a month row opens its month, day 0.
        tab->setGrouping(1);
        tab->openRow(1);
        QCOMPARE(navigator.opened.size(), 2);
        QCOMPARE(navigator.opened.at(1).arguments.value(s("day")).toInt(), 0);
        QCOMPARE(navigator.opened.at(1).arguments.value(s("month")).toInt(), 12);
    }

    // A grouping chosen on the revenue tab keeps the period shown: the request carries it. The
    // rows follow the new report in place, never reset.
    void groupingKeepsThePeriod()
    {
        auto model = onTab(ReportWidgetModel::revenueTab);
        QVERIFY(model);
        RevenueRowsModel *rows = model->revenue()->rowsModel();
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        model->applyRange(QDate(2026, 11, 1), QDate(2026, 11, 30));
        QTRY_COMPARE(calls("report/revenues"), 2);
        QTRY_VERIFY(!model->revenue()->busy());
        model->applyGrouping(ReportFilter::byDay);
        QTRY_COMPARE(calls("report/revenues"), 3);
        const RecordedRequest last = service->requestsTo(s("report/revenues")).last();
        QCOMPARE(last.queryValue(s("startDate")), s("2026-11-01T00:00:00.000"));
        QCOMPARE(last.queryValue(s("endDate")), s("2026-11-30T23:59:59.000"));
        QCOMPARE(model->startText(), s("11.01 00:00"));
        QTRY_VERIFY(!model->revenue()->busy());
        // Thirty days of two restaurants, newest first.
        QCOMPARE(model->revenue()->rows().size(), 60);
        QCOMPARE(model->revenue()->rows().at(0).title, s("2026.11.30"));
        QCOMPARE(model->revenue()->plot().labels.size(), 30);
        QCOMPARE(rows->rowCount(), 60);
        QCOMPARE(rows->data(rows->index(0), rows->roleNames().key("title")).toString(), s("2026.11.30"));
        // By month again: the rows shrink to the months, in place.
        model->revenue()->setGrouping(1);
        QCOMPARE(rows->rowCount(), model->revenue()->rows().size());
        QVERIFY(rows->rowCount() < 60);
        QCOMPARE(resets.size(), 0);
    }

    void revenueZoom()
    {
        auto model = onTab(ReportWidgetModel::revenueTab);
        QVERIFY(model);
        RevenueTabModel *tab = model->revenue();
        tab->setGrouping(0);
        // One day: the x axis runs 0..1; a double tap zooms to 0..1 and a second one back out.
        QCOMPARE(tab->maxX(), 1.0);
        tab->doubleTap(100, 400);
        QVERIFY(tab->zoomed());
        QCOMPARE(tab->minX(), 0.0);
        QCOMPARE(tab->maxX(), 1.0);
        tab->doubleTap(100, 400);
        QVERIFY(!tab->zoomed());
        // A refresh clears the zoom.
        tab->doubleTap(100, 400);
        model->refresh(ReportWidgetModel::revenueTab);
        QVERIFY(!tab->zoomed());
        QTRY_VERIFY(!tab->busy());
        // The tooltip of the day: one line per restaurant.
        const QVariantList tip = tab->tooltipAt(0.2);
        QCOMPARE(tip.size(), 2);
        QCOMPARE(tip.at(0).toMap().value(s("label")).toString(), s("2026.12.16"));
    }

    // A failed load keeps the rows shown and says so.
    void failedLoadKeepsRows_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::newRow("revenue") << int(ReportWidgetModel::revenueTab) << s("report/revenues");
        QTest::newRow("category") << int(ReportWidgetModel::categoryTab) << s("product/groups");
        QTest::newRow("category, one group") << int(ReportWidgetModel::categoryTab) << s("report/products");
        QTest::newRow("product") << int(ReportWidgetModel::productTab) << s("report/products");
    }

    void failedLoadKeepsRows()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        auto model = onTab(tab);
        QVERIFY(model);
        const auto rowsNow = [&]() -> QVariantList {
            switch (tab) {
            case ReportWidgetModel::revenueTab:
                return toVariantList(model->revenue()->rows());
            case ReportWidgetModel::categoryTab:
                return toVariantList(model->category()->rowList());
            default:
                return toVariantList(model->product()->entries());
            }
        };
        ViewModel *vm = tab == ReportWidgetModel::revenueTab    ? static_cast<ViewModel *>(model->revenue())
                        : tab == ReportWidgetModel::categoryTab ? static_cast<ViewModel *>(model->category())
                                                                : static_cast<ViewModel *>(model->product());
        const QVariantList before = rowsNow();
        QVERIFY(!before.isEmpty());
        QVERIFY(vm->error().isEmpty());
        QSignalSpy snack(model.get(), &ReportWidgetModel::snackRequested);
        service->script("GET", path, FakeReply::failure(s("Тайлан түр ажиллахгүй байна")));
        model->refresh(tab);
        QTRY_VERIFY(!vm->error().isEmpty());
        QTRY_VERIFY(!vm->busy());
        QCOMPARE(vm->error(), s("Тайлан түр ажиллахгүй байна"));
        QCOMPARE(rowsNow(), before);
        if (tab == ReportWidgetModel::revenueTab) {
            QCOMPARE(snack.size(), 1);
            QCOMPARE(snack.at(0).at(0).toString(), Lang::get(s("failed_to_load_revenue_data")));
        }
        if (tab == ReportWidgetModel::productTab)
            QCOMPARE(model->product()->emptyText(), QString());
    }

    // Before any report, a failed product load says so in place of the list.
    void productFailureWithoutRows()
    {
        service->script("GET", s("report/products"), FakeReply::failure(s("Тайлан түр ажиллахгүй байна")));
        ReportWidgetModel model;
        model.changeTab(ReportWidgetModel::productTab, true);
        QTRY_VERIFY(!model.product()->error().isEmpty());
        QTRY_VERIFY(!model.product()->showsLoading());
        QCOMPARE(model.product()->emptyText(), Lang::get(s("failed_to_load_product_data")));
        // A pull tries again.
        model.refresh(ReportWidgetModel::productTab);
        QTRY_VERIFY(model.product()->loaded());
        QVERIFY(model.product()->error().isEmpty());
    }

    // 120 rows on 3 days: 50 entries built, then 100, then all 123.
    void productReveal()
    {
        QJsonArray days;
        for (int i = 0; i < 120; ++i)
            days.append(productRow(s("P%1").arg(100 + i), QDate(2026, 12, 14 + i % 3)));
        service->script("GET", s("report/products"), FakeReply::envelope(QJsonObject{{s("days"), days}}));
        auto model = std::make_unique<ReportWidgetModel>();
        model->filter().productGrouping = ReportFilter::byDay;
        model->changeTab(ReportWidgetModel::productTab, true);
        ProductTabModel *tab = model->product();
        QAbstractItemModelTester tester(tab->entryModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY(tab->loaded() && !tab->showsLoading());
        const RecordedRequest sent = service->requestsTo(s("report/products")).last();
        QCOMPARE(sent.queryValue(s("productId")), s("null"));
        QCOMPARE(sent.queryValue(s("startDate")), s("2026-12-16"));
        QCOMPARE(sent.queryValue(s("endDate")), s("2026-12-16"));
        QCOMPARE(tab->entryCount(), 123);
        QCOMPARE(tab->entries().size(), 50);
        QCOMPARE(tab->entryModel()->rowCount(), 50);
        QVERIFY(tab->hasMore());
        // Each step adds its rows after those shown.
        QSignalSpy inserted(tab->entryModel(), &QAbstractItemModel::rowsInserted);
        tab->loadMore();
        QCOMPARE(tab->entries().size(), 100);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 50);
        tab->loadMore();
        QCOMPARE(tab->entries().size(), 123);
        QCOMPARE(tab->entryModel()->rowCount(), 123);
        QCOMPARE(tab->entryModel()->get(0).value<ProductEntryRow>(), tab->entries().at(0));
        QVERIFY(!tab->hasMore());
        // A search shows its first fifty again; clearing it restores every row.
        tab->setSearchText(s("p1"));
        QCOMPARE(tab->entryCount(), 103);
        QCOMPARE(tab->shownCount(), 50);
        tab->setSearchText(s("xyz"));
        QCOMPARE(tab->entryCount(), 0);
        QCOMPARE(tab->emptyText(), Lang::get(s("no_results_for")) + s(" 'xyz'"));
        // A refresh empties the search.
        QSignalSpy cleared(tab, &ProductTabModel::searchCleared);
        model->refresh(ReportWidgetModel::productTab);
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(tab->searchText(), QString());
        QTRY_VERIFY(!tab->showsLoading());
        // The demo's day: one header and its products.
        QVERIFY(tab->entryCount() > 1);
        QCOMPARE(tab->entries().at(0).text, s("2026.12.16"));
    }

    // Exactly fifty entries: all built, no blank row.
    void productFifty()
    {
        QJsonArray days;
        for (int i = 0; i < 49; ++i)
            days.append(productRow(s("P%1").arg(100 + i), QDate(2026, 12, 16)));
        service->script("GET", s("report/products"), FakeReply::envelope(QJsonObject{{s("days"), days}}));
        auto model = std::make_unique<ReportWidgetModel>();
        model->filter().productGrouping = ReportFilter::byDay;
        model->changeTab(ReportWidgetModel::productTab, true);
        QTRY_VERIFY(model->product()->loaded() && !model->product()->showsLoading());
        QCOMPARE(model->product()->entryCount(), 50);
        QCOMPARE(model->product()->entries().size(), 50);
        QVERIFY(!model->product()->hasMore());
    }

    // The category tab asks for the groups, then each group's report one after another.
    void categoryRequests()
    {
        auto model = onTab(ReportWidgetModel::categoryTab);
        QVERIFY(model);
        CategoryTabModel *tab = model->category();
        const QList<RecordedRequest> sent = service->requests();
        QStringList order;
        for (const RecordedRequest &r : sent)
            order << (r.path == s("report/products") ? r.queryValue(s("categoryId")) : r.path);
        QCOMPARE(order, (QStringList{s("product/groups"), s("G-FOOD"), s("G-SOUP"), s("G-DRINK"), s("G-STAFF")}));
        QCOMPARE(sent.at(1).queryValue(s("startDate")), s("2026-12-16"));
        // Largest first; the staff meals sold nothing and come last.
        const QList<CategoryRow> rows = tab->rowList();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(tab->rows()->rowCount(), 4);
        QCOMPARE(rows.at(0).title, s("Үндсэн хоол"));
        QCOMPARE(rows.at(3).title, s("Ажилчдын хоол"));
        QCOMPARE(rows.at(3).value, s("0₮"));
        QVERIFY(tab->chartDrawable());
        // A tap on a row marks its section, changing that row alone; a second tap clears it.
        QAbstractItemModelTester tester(tab->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy rowChanges(tab->rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(tab->rows(), &QAbstractItemModel::modelReset);
        QSignalSpy removals(tab->rows(), &QAbstractItemModel::rowsRemoved);
        tab->tapRow(1);
        QCOMPARE(tab->touchedIndex(), 1);
        QVERIFY(tab->rowList().at(1).touched);
        QCOMPARE(rowChanges.size(), 1);
        QCOMPARE(rowChanges.first().first().toModelIndex().row(), 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removals.size(), 0);
        tab->tapRow(1);
        QCOMPARE(tab->touchedIndex(), -1);
        // Entering the tab again loads it again.
        model->changeTab(0, true);
        model->changeTab(ReportWidgetModel::categoryTab, true);
        QTRY_COMPARE(calls("product/groups"), 2);
    }

    // The detail of one day: its request, the pie of positive payment types and every row.
    void revenueDetail()
    {
        RevenueDetailModel detail;
        detail.setProperty("masterId", s("M1"));
        detail.setProperty("branchId", s(""));
        detail.setProperty("year", 2026);
        detail.setProperty("month", 12);
        detail.setProperty("day", 16);
        detail.refresh();
        QTRY_VERIFY(detail.loaded());
        const RecordedRequest sent = service->requestsTo(s("report/revenue/detail")).last();
        const QList<QPair<QString, QString>> expected{{s("masterId"), s("M1")}, {s("branchId"), s("")},
                                                      {s("year"), s("2026")},   {s("month"), s("12")},
                                                      {s("day"), s("16")},      {s("startDate"), s("")},
                                                      {s("endDate"), s("")}};
        QCOMPARE(sent.query, expected);
        QCOMPARE(detail.rows().size(), 5);
        QVERIFY(detail.chartShown());
        QCOMPARE(detail.sections().size(), 5);
        // A failed refresh keeps the rows and says so.
        QSignalSpy snack(&detail, &RevenueDetailModel::snackRequested);
        service->script("GET", s("report/revenue/detail"), FakeReply::failure(s("Алдаа")));
        detail.refresh();
        QTRY_COMPARE(snack.size(), 1);
        QCOMPARE(snack.at(0).at(0).toString(), Lang::get(s("failed_to_load_details")));
        QCOMPARE(detail.rows().size(), 5);
        QCOMPARE(detail.error(), s("Алдаа"));
    }
};

QTEST_GUILESS_MAIN(TestReportTabs)
#include "tst_reportTabs.moc"
