/*
 * Tests the movement history's model without a window, by comparing the queries it sends and the
 * rows it builds from the replies. Each test function gets its own fake service, a clock fixed at
 * noon on 20 May 2024 and a chosen restaurant and branch, so dates and request counts can be
 * stated exactly. open() loads a model and leaves one request recorded; a change of variant,
 * period or branch adds a second, which the tests read at index 1. The clock, the branch and the
 * access pair have to be in place before a model starts, because its first query depends on them.
 */
#include "appSettings.h"
#include "fakeInventoryService.h"
#include "fixedClock.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "movementHistory.h"
#include "overlayBridge.h"
#include "inventoryRowModel.h"
#include "taskEnd.h"
#include "localZone.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QtTest>
#include <memory>

// QTest's addColumn and QFETCH need a registered meta type for these two column types of
// startingFilter_data().
Q_DECLARE_METATYPE(QList<Imaterialitem>)
Q_DECLARE_METATYPE(std::optional<QString>)

using TestSupport::await;

namespace {
// Decodes as UTF-8, as the names, colours and expected rows are Cyrillic.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

IBranch branch(const char *oid, const char *name)
{
    IBranch b;
    b.oid = s(oid);
    b.name = s(name);
    return b;
}

// A null colour leaves the field unset, which is not the same as an empty text: startingFilter()
// compares the optional itself.
Imaterialitem variant(const char *oid, const char *materialId, const char *color, double size)
{
    Imaterialitem v;
    v.id = s(oid);
    v.materialId = s(materialId);
    if (color)
        v.color = s(color);
    v.size = size;
    return v;
}

// The items are moved in, so an empty list gives a material whose list of variants is present but
// empty.
IMaterial material(const char *oid, const char *name, IMeasureType measure, QList<Imaterialitem> items)
{
    IMaterial m;
    m.id = s(oid);
    m.name = s(name);
    m.measure = measure;
    m.items = std::move(items);
    return m;
}

// The beef of the fixtures: kilograms, one variant without a colour.
IMaterial beef()
{
    return material("MT1", "Үхрийн мах", IMeasureType::kilogram, {variant("MI1", "MT1", nullptr, 1.0)});
}

// The boxes: pieces, two variants of their own colours and sizes.
IMaterial boxes()
{
    return material("MT3", "Хоолны сав", IMeasureType::unit,
                    {variant("MI4", "MT3", "Цагаан", 750), variant("MI5", "MT3", "Хар", 500)});
}

// A movement's time as a row shows it (local time).
QString shownTime(const char *isoUtc)
{
    // The expected text is converted with the zone of the machine, so the tests hold anywhere:
    // 10:15 UTC is expected as 18:15 in a zone eight hours ahead and as 10:15 in UTC.
    return QDateTime::fromString(s(isoUtc), Qt::ISODateWithMs).toLocalTime().toString(s("yyyy.MM.dd HH:mm:ss"));
}
} // namespace

// The movement history of a material against the fake inventory: the default period and the
// query, the variant filter (within the material's own variants), the type chips, a picked
// range, failures shown while the rows stay, and the entry that opens the dialog.
class TestMovementHistory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInventoryService> service;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;
    // Stands in for the current time, from which the default period is counted back.
    std::unique_ptr<FixedClock> clock;

    // Returns a model whose first load has ended. A load that ends in an error still counts as
    // ended, so tests of failures use this too and read error() afterwards. A QVERIFY cannot be
    // used here because it returns without a value, hence the qFatal, which stops the whole
    // program.
    std::unique_ptr<MovementHistoryModel> open(IMaterial m)
    {
        auto model = std::make_unique<MovementHistoryModel>();
        model->setMaterial(std::move(m));
        if (!await(model->startTask()))
            qFatal("the movement history did not load");
        return model;
    }

    // Collects what this function's service has received on the movements path, oldest first:
    // index 0 is the opening load.
    QList<RecordedRequest> sent() const { return service->requestsTo(s("Invoice/item/detail")); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        InventoryProvider::instance();
        loadingTimings().closeDelayMs = 0;
    }

    // The service is created anew for each data row, so sent() starts out empty and scripted
    // replies do not reach the next row.
    void init()
    {
        TestSupport::freshState();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 20), QTime(12, 0, 0)));
        // Drops the pair of the former service before a new one is issued; the old one belongs to
        // a server that no longer exists.
        Inventory::Core::forget();
        service = std::make_unique<FakeInventoryService>();
        QVERIFY(service->start() > 0);
        service->installFixtures();
        service->installStockPaths();
        AppSettings::instance().inventoryUrl = service->baseUrl();
        const auto pair = service->issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        InventoryProvider *provider = InventoryProvider::instance();
        provider->setMaster(IMaster{FakeInventoryService::fixtureMasterId, s("Демо ресторан"), FakeInventoryService::fixtureMasterCode, {}});
        provider->setIBranches({branch("IB1", "Төв салбар"), branch("IB2", "Зайсан салбар")});
        // The branch is chosen from the list set on the line above, so the order of the two calls
        // matters. IB1 is the branch the fixtures have movements for.
        QVERIFY(provider->chooseBranch(s("IB1")));
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    // The clock outlives the service here, and the pair is forgotten last, once the service that
    // issued it is gone.
    void cleanup()
    {
        dialogs.reset();
        service.reset();
        clock.reset();
        Inventory::Core::forget();
    }

    // The history closed while its movements are on their way: the wait ends at once.
    void closedHistoryEndsItsWait()
    {
        // The delay keeps the reply outstanding long enough for the model to be destroyed first.
        // Were the reply quick, the wait would end by itself and the test would show nothing.
        FakeReply slow = FakeReply::failure(s("Алдаа"));
        slow.delayMs = 400;
        service->script("GET", s("Invoice/item/detail"), slow);
        auto model = std::make_unique<MovementHistoryModel>();
        model->setMaterial(beef());
        const TestSupport::TaskEnd<> wait(model->startTask());
        // The model is destroyed after the request has reached the service and while busy() holds,
        // so the wait is known to be in progress at that moment.
        QTRY_COMPARE(sent().size(), 1);
        QVERIFY(model->busy());
        QVERIFY(!wait.ended());
        model.reset();
        QTRY_VERIFY(wait.ended());
    }

    void opensOnTheLastThirtyDays()
    {
        auto model = open(beef());
        const auto asked = sent();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).method, QByteArray("GET"));
        QCOMPARE(asked.at(0).queryValue(s("masterId")), s("IM1"));
        QCOMPARE(asked.at(0).queryValue(s("branchId")), s("IB1"));
        QCOMPARE(asked.at(0).queryValue(s("materialId")), s("MT1"));
        // A null and an empty string compare equal here, so this does not show that the parameter
        // is sent. The raw query below does: it expects color= with nothing after it, and the
        // parameters in this order.
        QCOMPARE(asked.at(0).queryValue(s("color")), QString());
        QCOMPARE(asked.at(0).queryValue(s("size")), s("1.0"));
        // April has 30 days, so thirty days before 20 May is 20 April, at the same hour. The time
        // is sent as local time with milliseconds and no zone.
        QCOMPARE(asked.at(0).queryValue(s("startDate")), s("2024-04-20 12:00:00.000"));
        QCOMPARE(asked.at(0).queryValue(s("endDate")), s("2024-05-20 12:00:00.000"));
        QVERIFY(asked.at(0).rawQuery.startsWith(s("masterId=IM1&branchId=IB1&materialId=MT1&color=&size=1.0&startDate=")));

        QCOMPARE(model->title(), s("Үхрийн мах"));
        const QVariantList rows = model->rows();
        QCOMPARE(rows.size(), 2);
        // The list model shows the same rows.
        QAbstractItemModelTester tester(model->rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowModel()->rowCount(), 2);
        // The list model must hand out the same map as rows(), since both present one set of
        // movements.
        QCOMPARE(model->rowModel()->get(1), rows.at(1));
        const QVariantMap first = rows.at(0).toMap();
        const QString kg = measureSymbol(IMeasureType::kilogram);
        // The text is compared exactly, including its leading space; the beef's variant has no
        // colour.
        QCOMPARE(first.value(s("title")).toString(), s(" 1") + kg);
        QCOMPARE(first.value(s("subTitle")).toString(), shownTime("2024-05-02T10:15:00.000Z") + s(", Долоо хоногийн татан авалт"));
        QCOMPARE(first.value(s("trailing")).toString(), s("Болд: 10.0 ") + kg);
        QCOMPARE(first.value(s("type")).toInt(), int(InvoiceType::purchase));
        const QVariantMap second = rows.at(1).toMap();
        // This movement has no remark, and the separator after the time stays in place, so the
        // text ends in a comma and a space.
        QCOMPARE(second.value(s("subTitle")).toString(), shownTime("2024-05-03T13:40:00.000Z") + s(", "));
        QCOMPARE(second.value(s("trailing")).toString(), s("Сараа: 2.5 ") + kg);
        QCOMPARE(second.value(s("color")).toString(), s("#f4841a"));
    }

    // Thirty calendar days back: across the change to summer time the start keeps the hour.
    void periodCountsCalendarDaysAcrossSummerTime()
    {
        // Summer time began in Berlin on 31 March 2024, inside the period tested. Going back 30
        // times 24 hours from noon on 10 April would land at 11:00 on 11 March; counting calendar
        // days keeps 12:00.
        const LocalZone berlin("Europe/Berlin");
        // The clock is moved before the model is opened, because the period is worked out from the
        // time of opening.
        clock->fix(QDateTime(QDate(2024, 4, 10), QTime(12, 0, 0)));
        auto model = open(beef());
        QCOMPARE(model->periodStart(), QDateTime(QDate(2024, 3, 11), QTime(12, 0, 0)));
        const auto asked = sent();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).queryValue(s("startDate")), s("2024-03-11 12:00:00.000"));
        QCOMPARE(asked.at(0).queryValue(s("endDate")), s("2024-04-10 12:00:00.000"));
    }

    void startingFilter_data()
    {
        QTest::addColumn<IMeasureType>("measure");
        QTest::addColumn<QList<Imaterialitem>>("items");
        QTest::addColumn<std::optional<QString>>("colour");
        QTest::addColumn<double>("size");

        // For pieces the first variant gives both colour and size, here white and 750. The second
        // variant, black and 500, must not be taken.
        QTest::newRow("pieces: the first variant") << IMeasureType::unit << boxes().items.value() << std::optional<QString>(s("Цагаан")) << 750.0;
        QTest::newRow("measured: its colour, size 1")
            << IMeasureType::liter << QList<Imaterialitem>{variant("MI3", "MT2", "Цэнхэр", 0.5)} << std::optional<QString>(s("Цэнхэр")) << 1.0;
        // Without variants the filter still has the size 1, and its colour is unset.
        QTest::newRow("no variants") << IMeasureType::kilogram << QList<Imaterialitem>{} << std::optional<QString>() << 1.0;
    }

    void startingFilter()
    {
        QFETCH(IMeasureType, measure);
        QFETCH(QList<Imaterialitem>, items);
        QFETCH(std::optional<QString>, colour);
        QFETCH(double, size);
        // Static and free of requests, so it is called on a bare material with no model opened.
        const Imaterialitem filter = MovementHistoryModel::initMaterialItem(material("M", "M", measure, items));
        QCOMPARE(filter.color, colour);
        QCOMPARE(filter.size, std::optional<double>(size));
    }

    void variantChoice_data()
    {
        QTest::addColumn<bool>("pieces");
        QTest::addColumn<QString>("size");
        QTest::newRow("pieces take the size") << true << s("500.0");
        QTest::newRow("measured keep size 1") << false << s("1.0");
    }

    // The second variant is chosen and the query it causes is read. Both rows use the same boxes,
    // so the measure alone decides whether the variant's size is sent.
    void variantChoice()
    {
        QFETCH(bool, pieces);
        QFETCH(QString, size);
        IMaterial m = boxes();
        m.measure = pieces ? IMeasureType::unit : IMeasureType::kilogram;
        auto model = open(m);
        // The key is the variant's index in the material, written as text; the first variant is
        // marked on opening.
        QCOMPARE(model->variantKey(), s("0"));
        QCOMPARE(model->variantChoices().size(), 2);
        QVERIFY(await(model->changeVariant(s("1"))));
        QCOMPARE(model->variantKey(), s("1"));
        const auto asked = sent();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).queryValue(s("color")), s("Хар"));
        // The black variant has size 500. Counted in pieces, the query asks for 500.0; in
        // kilograms it keeps 1.0 and the variant changes just the colour.
        QCOMPARE(asked.at(1).queryValue(s("size")), size);
    }

    void variantMarkStaysWithinTheMaterial()
    {
        // A variant of another material with the same colour is never the marked one.
        IMaterial m = material("MT3", "Хоолны сав", IMeasureType::kilogram,
                               {variant("MX", "MT9", "Хар", 1.0), variant("MI5", "MT3", "Хар", 1.0)});
        auto model = open(m);
        // Both variants match this filter in colour and size. The first belongs to MT9 and not to
        // MT3, so it is passed over and the key is 1, although it comes earlier in the list.
        QCOMPARE(model->variant().color, std::optional<QString>(s("Хар")));
        QCOMPARE(model->variantKey(), s("1"));
    }

    void typeChipOnlyReorders()
    {
        auto model = open(beef());
        QCOMPARE(model->rows().at(0).toMap().value(s("type")).toInt(), int(InvoiceType::purchase));
        // The fixture rows open with the purchase first. Sorting by sale brings the sale to the
        // front, keeps both rows and sends no request, so the count stays at the opening one.
        model->sortByType(int(InvoiceType::sale));
        QCOMPARE(model->rows().at(0).toMap().value(s("type")).toInt(), int(InvoiceType::sale));
        QCOMPARE(model->rows().size(), 2);
        QCOMPARE(sent().size(), 1);
        const QVariantList chips = model->chips();
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(0).toMap().value(s("word")).toString(), invoiceTypeWord(InvoiceType::purchase));
        // Eight digits are read by Qt as alpha, red, green and blue, so the first pair dd is the
        // opacity.
        QCOMPARE(chips.at(2).toMap().value(s("color")).toString(), s("#ddd10606"));
    }

    void pickedRangeEndsAtTheEndOfItsLastDay()
    {
        auto model = open(beef());
        // First and last day are the same, which is the narrowest range. An end at 00:00 would
        // leave it without any length, so the end is moved to the last millisecond, 23:59:59.999.
        QVERIFY(await(model->setPeriod(QDate(2024, 5, 2), QDate(2024, 5, 2))));
        const auto asked = sent();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).queryValue(s("startDate")), s("2024-05-02 00:00:00.000"));
        QCOMPARE(asked.at(1).queryValue(s("endDate")), s("2024-05-02 23:59:59.999"));
        // Only the movement of that day is in the range.
        QCOMPARE(model->rows().size(), 1);
    }

    void branchChoiceAsksAgain()
    {
        auto model = open(beef());
        QVERIFY(await(model->changeBranch(s("IB2"))));
        // The choice is stored in the shared provider and not just in this model, so whoever reads
        // the provider's branch sees it too.
        QCOMPARE(InventoryProvider::instance()->branchOid(), s("IB2"));
        QCOMPARE(sent().size(), 2);
        QCOMPARE(sent().at(1).queryValue(s("branchId")), s("IB2"));
        // The fixtures have no movements for IB2. The old branch's rows have to go, and the text
        // for an empty list appears because the load succeeded.
        QCOMPARE(model->rows().size(), 0);
        QCOMPARE(model->emptyText(), Lang::get(s("stock_movements_empty")));
    }

    void failureKeepsRowsAndSaysSo()
    {
        auto model = open(beef());
        QCOMPARE(model->rows().size(), 2);
        // Scripted after the opening load, so the model already has two rows when the failure
        // arrives.
        service->script("GET", s("Invoice/item/detail"), FakeReply::failure(s("Алдаа")));
        // The awaited call reports that the load ended, not that it succeeded; the failure is to
        // be found in error().
        QVERIFY(await(model->setPeriod(QDate(2024, 5, 1), QDate(2024, 5, 10))));
        QCOMPARE(model->rows().size(), 2);
        QCOMPARE(model->error(), Lang::get(s("error_occurred")));
        // Stays blank after a failure, because the text would claim that there are no movements
        // when this is not known.
        QVERIFY(model->emptyText().isEmpty());
    }

    // Two successful replies whose data cannot be read: an object where a list is expected, and a
    // list whose entry lacks its type.
    void unreadableReplyIsAFailure_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::newRow("not a list") << QJsonValue(QJsonObject{{s("type"), 1}});
        QTest::newRow("no type") << QJsonValue(QJsonArray{QJsonObject{{s("qty"), 1}}});
    }

    void unreadableReplyIsAFailure()
    {
        QFETCH(QJsonValue, data);
        service->script("GET", s("Invoice/item/detail"), FakeReply::envelope(data));
        // Even the first load can be unreadable: it ends normally, so open() returns the model,
        // which then holds the error and no rows to keep.
        auto model = open(beef());
        QCOMPARE(model->error(), Lang::get(s("server_reply_unreadable")));
        QVERIFY(model->emptyText().isEmpty());
    }

    void withoutRestaurantNothingIsAsked()
    {
        // Clears the restaurant that init() set. The model then stops before asking, so no request
        // is recorded and the error names the reason.
        InventoryProvider::instance()->setMaster(std::nullopt);
        auto model = open(beef());
        QCOMPARE(sent().size(), 0);
        QCOMPARE(model->error(), Lang::get(s("stock_movements_no_restaurant")));
    }

    void openMovementHistoryOpensTheDialog()
    {
        OverlayBridge *bridge = OverlayBridge::instance();
        // Stays negative until the bridge asks for a dialog, as ids from 0 upwards are accepted
        // below.
        int openedId = -1;
        QString openedKind;
        // Follows the model without owning it and turns null when the model is destroyed, which
        // the end of the test waits for.
        QPointer<MovementHistoryModel> shown;
        const auto connection = connect(bridge, &OverlayBridge::openRequested, this,
                                        [&](int id, const QString &kind, const QVariantMap &properties, bool) {
                                            openedId = id;
                                            openedKind = kind;
                                            // The model travels to the dialog as a QObject under
                                            // the key model; a value of another type would leave
                                            // the pointer null and fail the check below.
                                            shown = qobject_cast<MovementHistoryModel *>(properties.value(s("model")).value<QObject *>());
                                        });
        bool ended = false;
        // The flag is set when the task of the opened history finishes, so it tells whether the
        // caller is still waiting.
        Lifetime::deliver(openMovementHistory(beef()), this, [&ended] { ended = true; });
        QTRY_VERIFY(openedId >= 0);
        QCOMPARE(openedKind, movementHistoryDialog().toString());
        QVERIFY(shown);
        QCOMPARE(shown->title(), s("Үхрийн мах"));
        QTRY_COMPARE(shown->rows().size(), 2);
        // Loading the rows must not end the task: the caller waits until the dialog itself is
        // answered.
        QVERIFY(!ended);
        // Plays the part of the dialog being closed. The id ties the answer to this request; after
        // it the task ends and the model is released.
        bridge->answer(openedId, QString());
        QTRY_VERIFY(ended);
        QTRY_VERIFY(!shown);
        disconnect(connection);
    }
};

// A core application is enough, as no window is opened: the dialog request is caught at the bridge
// and never drawn.
QTEST_GUILESS_MAIN(TestMovementHistory)
#include "tst_movementHistory.moc"
