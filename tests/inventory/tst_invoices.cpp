/*
 * Drives the list and document page models of stock documents against a fake inventory service,
 * then checks the requests it recorded and the state the models show. QtTest runs init() before
 * every test function and every data row, so each starts with its own service, frozen clock,
 * signed-in session and chosen branch IB1, and cleanup() takes these down. Tests get a loaded
 * model from openList() or newDocument(), act on it, and wait either for the returned task or,
 * where a call returns no task, by polling. Replies and clock changes have to be in place before
 * the call that sends the request. Session, branch, loading state and toasts live in singletons
 * shared by the models, which is how a save on a document can reach a list.
 */
#include "appSettings.h"
#include "fakeInventoryService.h"
#include "fixedClock.h"
#include "inventoryControls.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "invoicePage.h"
#include "invoicesPage.h"
#include "lang.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "materialsDoubles.h"
#include "recordingNavigator.h"
#include "inventoryRowModel.h"
#include "taskEnd.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <memory>

using TestSupport::await;

namespace {
// The literals hold Cyrillic text, so they are decoded as UTF-8 and the source has to be stored in
// that encoding. A null pointer gives a null string, not an absent optional, so helpers with
// optional text test the pointer first.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The branch is put under the fixture master, the same one init() sets on the provider, so the
// branches and the master agree in the requests.
IBranch branch(const char *oid, const char *name)
{
    IBranch b;
    b.oid = s(oid);
    b.name = s(name);
    b.masterId = FakeInventoryService::fixtureMasterId;
    return b;
}

// A null color gives an empty optional, which tests compare against, and not an optional that
// holds an empty string. The link id is derived from the item's own id, "MI4" giving "MI4-link",
// so the two ids can't be mistaken for each other in a comparison.
Imaterialitem variant(const char *oid, const char *materialId, const char *color, double size)
{
    Imaterialitem v;
    v.id = s(oid);
    v.materialId = s(materialId);
    v.masterMaterialItemId = s(oid) + s("-link");
    v.color = color ? std::optional<QString>(s(color)) : std::nullopt;
    v.size = size;
    return v;
}

// The items keep the order in which they are given. Tests rely on it: the candidates of boxes are
// expected as MI4 then MI5, and a tapped index counts in that order.
IMaterial material(const char *oid, const char *name, IMeasureType measure, QList<Imaterialitem> items)
{
    IMaterial m;
    m.id = s(oid);
    m.name = s(name);
    m.measure = measure;
    m.items = items;
    return m;
}

// A line as the stock document's picker hands it over.
IProductMaterial picked(const IMaterial &m)
{
    IProductMaterial line;
    line.materialId = m.id;
    line.name = m.name;
    line.measure = m.measure;
    // A measured material starts with size 1, while one counted in pieces has no size until a
    // variant gives it one. So picked(beef) has size 1.0 and picked(boxes) has none, and that
    // decides whether the row shows its quantity and price fields.
    if (m.measure != IMeasureType::unit)
        line.size = 1.0;
    return line;
}

// The name is just the id again and the measure stays unset. When a test later reads the name of
// boxes or the unit measure from a line, the value must have come from the page's materials and
// not from the line that was passed in.
IInvoiceItem docLine(const char *materialId, std::optional<double> size, const char *color)
{
    IInvoiceItem line;
    line.materialId = s(materialId);
    line.name = s(materialId);
    line.size = size;
    line.color = color ? std::optional<QString>(s(color)) : std::nullopt;
    return line;
}

// The demo's kinds of material: counted in pieces with two coloured sizes, measured in litres
// with two sizes and no colour, and measured in kilograms with two colours.
const IMaterial boxes = material("MT3", "Хоолны сав", IMeasureType::unit,
                                 {variant("MI4", "MT3", "Цагаан", 750), variant("MI5", "MT3", "Хар", 500)});
const IMaterial milk = material("MT2", "Сүү", IMeasureType::liter, {variant("MI2", "MT2", nullptr, 1.0), variant("MI3", "MT2", nullptr, 0.5)});
// Both variants have size 1.0, so colour is the one thing besides the id that tells them apart.
// The tests of the colour rule for measured materials need this.
const IMaterial peppers = material("MT10", "Чинжүү", IMeasureType::kilogram,
                                   {variant("MI10", "MT10", "Улаан", 1.0), variant("MI11", "MT10", "Ногоон", 1.0)});
const IMaterial beef = material("MT1", "Үхрийн мах", IMeasureType::kilogram, {variant("MI1", "MT1", nullptr, 1.0)});

using Lines = QList<IInvoiceItem>;
} // namespace

// A test table stores its cells by metatype, so addColumn<Lines> and QFETCH need this declaration
// ahead of them. The macro has to stand at global scope, outside the unnamed namespace that holds
// the alias.
Q_DECLARE_METATYPE(Lines)

// The stock documents against the fake inventory: each kind's list request and its default and
// picked periods, rows, failures shown as failures; the document's create body per kind, the
// save check, view mode after a save and a failed save; variant choice and line removal.
class TestInvoices : public QObject
{
    Q_OBJECT

private:
    // Made anew in init(), so recorded requests and queued replies never carry over from one test
    // or data row to the next. Tests that count requests from the start, such as the two of a list
    // opening, depend on that.
    std::unique_ptr<FakeInventoryService> service;
    std::unique_ptr<FixedClock> clock;
    // Stands in for the variant sheet: variantTaps queues the indexes to be tapped, and
    // variantSheets counts how often a sheet was opened.
    std::unique_ptr<ScriptedMaterialsPrompts> prompts;

    // Lists are read from "invoices" and a document is saved to "invoice", so the two are counted
    // apart. The result is a list by value, and a caller that keeps one of its entries has to copy
    // it.
    QList<RecordedRequest> sent(const QString &path) const { return service->requestsTo(path); }

    // The kind is set before the load because the request carries it as its type. A failed load
    // ends the whole run through qFatal, since QVERIFY returns without a value and can't be used
    // in a function that returns one. The period follows the clock at this moment, so a test that
    // wants another day fixes the clock first.
    std::unique_ptr<InvoicesPageModel> openList(InvoiceType kind)
    {
        auto list = std::make_unique<InvoicesPageModel>();
        list->setKindIndex(static_cast<int>(kind));
        if (!await(list->startTask()))
            qFatal("the document list did not load");
        return list;
    }

    // A new document of the kind with the given lines.
    std::unique_ptr<InvoicePageModel> newDocument(InvoiceType kind, const Lines &lines = {})
    {
        // Opening sends the requests for groups and materials, so a test that counts later
        // requests clears the record after this call.
        auto page = std::make_unique<InvoicePageModel>();
        page->setKindIndex(static_cast<int>(kind));
        if (!await(page->startTask()))
            qFatal("the new document did not open");
        // Replaces what the service sent with the four constants above, so that ids, measures and
        // variants in the tests don't hang on the service's own materials.
        page->setMaterials({beef, milk, boxes, peppers});
        QList<IProductMaterial> answer;
        // The lines go in the way a picker's answer does, and that copy has no quantity and no
        // price. A test that sets qty on its line must give it again with setLineValues(), as
        // saveCheck() does.
        for (const IInvoiceItem &l : lines) {
            IProductMaterial p;
            p.materialId = l.materialId;
            p.name = l.name;
            p.measure = l.measure;
            p.size = l.size;
            p.color = l.color;
            answer << p;
        }
        // Materials the document already holds are not added a second time, so tests that need
        // several lines of one material make them with applyVariants().
        page->addLines(answer);
        return page;
    }

private slots:
    // Runs once, before the first init(). Isolation comes ahead of the first use of the provider
    // singleton, and the close delay of 0 means that tests reading the loading state straight
    // after a task have no delay to wait out.
    void initTestCase()
    {
        TestSupport::isolate();
        InventoryProvider::instance();
        loadingTimings().closeDelayMs = 0;
    }

    void init()
    {
        TestSupport::freshState();
        // With the clock at 15:30 on 1 May the default period runs from midnight to 15:30 that
        // day. The fixtures' purchase of 2 May lies outside it, so tests that want that row move
        // the clock to 2 May at 12:00 before opening the list.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 1), QTime(15, 30, 0)));
        Inventory::Core::forget();
        service = std::make_unique<FakeInventoryService>();
        // The service has to be running before its address goes into the settings below. A failed
        // QVERIFY in init() makes QtTest skip the test function, so no test goes on against a
        // service that didn't start.
        QVERIFY(service->start() > 0);
        service->installFixtures();
        service->installInvoicePaths();
        AppSettings::instance().inventoryUrl = service->baseUrl();
        // The session pair is issued by the same service that will receive the requests, and is
        // set after forget() has dropped the pair of the previous test.
        const auto pair = service->issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        InventoryProvider *provider = InventoryProvider::instance();
        provider->setMaster(IMaster{FakeInventoryService::fixtureMasterId, s("Демо ресторан"), FakeInventoryService::fixtureMasterCode, {}});
        // The branches are set before one is chosen by id. IB1 is the starting choice, which lets
        // a test pick IB2 and see a real change.
        provider->setIBranches({branch("IB1", "Төв салбар"), branch("IB2", "Зайсан салбар")});
        QVERIFY(provider->chooseBranch(s("IB1")));
        prompts = std::make_unique<ScriptedMaterialsPrompts>();
    }

    // Takes things down in the reverse of the order in which init() made them: prompts, then
    // service, then clock. QtTest calls this after a failed test too, so the session is dropped
    // either way.
    void cleanup()
    {
        prompts.reset();
        service.reset();
        clock.reset();
        Inventory::Core::forget();
    }

    // --- The list --------------------------------------------------------------------------

    void listRequestPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withBranch");
        QTest::addColumn<QString>("title");
        QTest::newRow("purchase") << int(InvoiceType::purchase) << true << Lang::get(s("invoice_type_purchase"));
        QTest::newRow("sale") << int(InvoiceType::sale) << true << Lang::get(s("invoice_type_sale"));
        QTest::newRow("loss") << int(InvoiceType::loss) << true << Lang::get(s("invoice_type_loss"));
        // Covers the state before a branch is chosen. The list still loads, and the request has to
        // say that there is no branch.
        QTest::newRow("purchase, no branch") << int(InvoiceType::purchase) << false << Lang::get(s("invoice_type_purchase"));
    }

    void listRequestPerKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, withBranch);
        QFETCH(QString, title);
        if (!withBranch)
            InventoryProvider::instance()->setBranch(IBranch{}); // no branch has been chosen
        auto list = std::make_unique<InvoicesPageModel>();
        list->setKindIndex(kind);
        QVERIFY(await(list->startTask()));
        QVERIFY(!list->busy());
        QCOMPARE(list->title(), title);
        // The materials first, then the documents.
        const auto all = service->requests();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).path, s("materials"));
        QCOMPARE(all.at(1).path, s("invoices"));
        const RecordedRequest &asked = all.at(1);
        QCOMPARE(asked.method, QByteArray("GET"));
        QCOMPARE(asked.queryValue(s("masterId")), s("IM1"));
        // Without a branch the parameter is still sent, with the text "null" as its value. It is
        // neither left out nor empty.
        QCOMPARE(asked.queryValue(s("branchId")), withBranch ? s("IB1") : s("null"));
        QCOMPARE(asked.queryValue(s("type")), QString::number(kind));
        // The start is midnight of the clock's day and the end is the clock's time itself, both
        // written down to milliseconds and without a time zone.
        QCOMPARE(asked.queryValue(s("startDate")), s("2024-05-01 00:00:00.000"));
        QCOMPARE(asked.queryValue(s("endDate")), s("2024-05-01 15:30:00.000"));
        QVERIFY(!list->materials().isEmpty());
    }

    void defaultPeriodIsTodaySoFar()
    {
        auto list = openList(InvoiceType::purchase);
        QCOMPARE(list->periodStart(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        QCOMPARE(list->periodEnd(), QDateTime(QDate(2024, 5, 1), QTime(15, 30)));
        // The texts shown have no leading zeros, "2024-5-1", unlike the padded dates in the
        // request.
        QCOMPARE(list->startText(), s("2024-5-1"));
        QCOMPARE(list->endText(), s("2024-5-1"));
        // The end follows the clock until a range is picked.
        clock->fix(QDateTime(QDate(2024, 5, 1), QTime(16, 0)));
        // A refresh works out the open period again. With the clock moved from 15:30 to 16:00, the
        // request ends at 16:00, so documents made since the list was opened come into view.
        QVERIFY(await(list->fetch(true)));
        QCOMPARE(sent(s("invoices")).last().queryValue(s("endDate")), s("2024-05-01 16:00:00.000"));
    }

    void pickedRangeEndsAtTheEndOfItsLastDay()
    {
        auto list = openList(InvoiceType::sale);
        // The dates are given in reverse, 3 May before 28 April, and the model has to put them in
        // order. The end then reaches 23:59:59.999 so that the whole last day counts.
        QVERIFY(await(list->setPeriod(QDate(2024, 5, 3), QDate(2024, 4, 28))));
        // Copied on purpose of lifetime: sent() returns a temporary list, and a reference to its
        // last entry would not outlive this statement.
        const RecordedRequest asked = sent(s("invoices")).last();
        QCOMPARE(asked.queryValue(s("startDate")), s("2024-04-28 00:00:00.000"));
        QCOMPARE(asked.queryValue(s("endDate")), s("2024-05-03 23:59:59.999"));
        QCOMPARE(list->startText(), s("2024-4-28"));
        QCOMPARE(list->endText(), s("2024-5-3"));
        // The fixtures' purchase of 2 May is not a sale.
        QCOMPARE(list->rows().size(), 0);
        QCOMPARE(list->emptyText(), Lang::get(s("invoices_empty")));
        // Unlike the default period, a picked one no longer follows the clock. A refresh on 1 June
        // still asks up to the end of 3 May.
        clock->fix(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
        QVERIFY(await(list->fetch(true)));
        QCOMPARE(sent(s("invoices")).last().queryValue(s("endDate")), s("2024-05-03 23:59:59.999"));
    }

    void rowsShowCodeAndNoteOrDate()
    {
        // Three shapes of document: A has a code and a note, B has null for both and no items key,
        // and C has an empty string as its note. They separate a missing value from an empty one.
        const QJsonArray reply{
            QJsonObject{{s("oid"), s("A")}, {s("code"), s("ОР-0007")}, {s("type"), 1}, {s("note"), s("Нийлүүлэгч")},
                        {s("date"), s("2024-05-01T03:00:00.000Z")}, {s("items"), QJsonArray{}}},
            QJsonObject{{s("oid"), s("B")}, {s("code"), QJsonValue::Null}, {s("type"), 1}, {s("note"), QJsonValue::Null},
                        {s("date"), s("2024-05-01T04:00:00.000Z")}},
            QJsonObject{{s("oid"), s("C")}, {s("code"), s("ОР-0009")}, {s("type"), 1}, {s("note"), s("")},
                        {s("date"), s("2024-05-01T05:00:00.000Z")}}};
        service->script("GET", s("invoices"), FakeReply::envelope(reply));
        auto list = openList(InvoiceType::purchase);
        const QVariantList rows = list->rows();
        QCOMPARE(rows.size(), 3);
        // A null code gives an empty title. For the subtitle, B's null note gives way to the date,
        // while C's empty note is shown as it is. The expected date is converted with
        // toLocalTime(), so the check holds in any time zone: at UTC+8, 04:00Z reads "2024.05.01
        // 12:00:00".
        QCOMPARE(rows.at(0).toMap().value(s("title")).toString(), s("ОР-0007"));
        QCOMPARE(rows.at(0).toMap().value(s("subTitle")).toString(), s("Нийлүүлэгч"));
        QCOMPARE(rows.at(1).toMap().value(s("title")).toString(), QString());
        // The date as the program shows dates: local time, "yyyy.MM.dd HH:mm:ss".
        QCOMPARE(rows.at(1).toMap().value(s("subTitle")).toString(),
                 QDateTime(QDate(2024, 5, 1), QTime(4, 0), Qt::UTC).toLocalTime().toString(s("yyyy.MM.dd HH:mm:ss")));
        QCOMPARE(rows.at(2).toMap().value(s("subTitle")).toString(), QString());
        // A document without a line list has no lines.
        QVERIFY(list->invoices().at(1).items && list->invoices().at(1).items->isEmpty());
        QVERIFY(list->emptyText().isEmpty());
    }

    void replyWithoutListIsEmpty()
    {
        // A successful reply with null in place of the list counts as no documents, so the empty
        // text appears and no error does.
        service->script("GET", s("invoices"), FakeReply::envelope(QJsonValue::Null));
        auto list = openList(InvoiceType::loss);
        QVERIFY(list->error().isEmpty());
        QCOMPARE(list->rows().size(), 0);
        QCOMPARE(list->emptyText(), Lang::get(s("invoices_empty")));
    }

    void failureIsShownNotEmpty_data()
    {
        // The first row is a refusal, where the list shows its own general text and not the
        // service's "Алдаа". The second is a successful reply whose data is a single object where
        // a list is expected, which has to be reported as unreadable and not as an empty list.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << FakeReply::failure(s("Алдаа")) << Lang::get(s("error_occurred"));
        QTest::newRow("unreadable list") << FakeReply::envelope(QJsonObject{{s("oid"), s("A")}})
                                         << Lang::get(s("server_reply_unreadable"));
    }

    void failureIsShownNotEmpty()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, text);
        clock->fix(QDateTime(QDate(2024, 5, 2), QTime(12, 0)));
        // A scripted reply answers one request. The opening uses it up, so the refresh further
        // down gets the fixtures' own list.
        service->script("GET", s("invoices"), reply);
        auto list = openList(InvoiceType::purchase);
        QCOMPARE(list->error(), text);
        // The empty text stays blank on a failure, otherwise the user would read a failed load as
        // a period without documents.
        QVERIFY(list->emptyText().isEmpty());
        QVERIFY(list->rows().isEmpty());

        // The refresh clears the text and shows the list (the fixtures' purchase of 2 May).
        QVERIFY(await(list->fetch(true)));
        QVERIFY(list->error().isEmpty());
        QCOMPARE(list->rows().size(), 1);
    }

    void branchChoiceLoadsThatBranch()
    {
        auto list = openList(InvoiceType::purchase);
        // Choosing a branch returns no task to wait for, so the checks poll. Two list requests are
        // expected: the one from opening and the one for the new branch.
        list->chooseBranch(s("IB2"));
        QTRY_COMPARE(sent(s("invoices")).size(), 2);
        QCOMPARE(sent(s("invoices")).at(1).queryValue(s("branchId")), s("IB2"));
        QCOMPARE(InventoryProvider::instance()->branchOid(), s("IB2"));
        QTRY_VERIFY(!list->busy());
        QCOMPARE(list->subTitle(), s("Зайсан салбар"));
    }

    // Choices made in a row: the newest branch's documents are shown, whatever answers last.
    void newestBranchChoiceWins()
    {
        auto list = openList(InvoiceType::purchase);
        // Watches the row model while the two loads overlap and fails the test if its signals and
        // row counts stop agreeing.
        QAbstractItemModelTester tester(list->rowModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Both replies are queued after the list has opened, so the opening doesn't use them. They
        // are handed out in order: the request for IB2 gets the one held back 300 ms, and the
        // request for IB1 gets the immediate one. The older answer is thus due last, and a model
        // that simply took answers as they came would end up showing "ЗАЙСАН".
        FakeReply slow = FakeReply::envelope(QJsonArray{QJsonObject{{s("oid"), s("Z")}, {s("code"), s("ЗАЙСАН")}, {s("type"), 1}}});
        slow.delayMs = 300;
        service->script("GET", s("invoices"), slow);
        service->script("GET", s("invoices"), FakeReply::envelope(QJsonArray{
            QJsonObject{{s("oid"), s("T")}, {s("code"), s("ТӨВ")}, {s("type"), 1}}}));
        list->chooseBranch(s("IB2"));
        list->chooseBranch(s("IB1"));
        QTRY_VERIFY(!list->busy());
        QCOMPARE(sent(s("invoices")).last().queryValue(s("branchId")), s("IB1"));
        QCOMPARE(list->rows().size(), 1);
        QCOMPARE(list->rows().at(0).toMap().value(s("title")).toString(), s("ТӨВ"));
        // The list model shows the same rows.
        QCOMPARE(list->rowModel()->rowCount(), 1);
        QCOMPARE(list->rowModel()->get(0), list->rows().at(0));
    }

    void rowsAndButtonOpenTheDocument()
    {
        clock->fix(QDateTime(QDate(2024, 5, 2), QTime(12, 0)));
        RecordingNavigator navigator;
        auto list = openList(InvoiceType::purchase);
        QCOMPARE(list->rows().size(), 1);
        list->openInvoice(0);
        // The list has one row, so index 3 is out of range and must open nothing. That is why two
        // openings are expected below, for row 0 and for the new document.
        list->openInvoice(3);
        list->newInvoice();
        QCOMPARE(navigator.opened.size(), 2);
        const auto &opened = navigator.opened.at(0);
        QCOMPARE(opened.route, InventoryScreens::invoicePage);
        QCOMPARE(opened.arguments.value(s("kind")).toInt(), int(InvoiceType::purchase));
        QCOMPARE(opened.arguments.value(s("invoice")).toMap().value(s("oid")).toString(), s("IV1"));
        QCOMPARE(opened.arguments.value(s("iMaster")).toMap().value(s("oid")).toString(), s("IM1"));
        QCOMPARE(opened.arguments.value(s("materials")).toList().size(), list->materials().size());
        // A new document is opened with an empty invoice map, and that is what sets it apart from
        // opening a stored one.
        QVERIFY(navigator.opened.at(1).arguments.value(s("invoice")).toMap().isEmpty());
        QVERIFY(InventoryScreens::routes().contains(InventoryScreens::invoicePage));
    }

    // --- The document ----------------------------------------------------------------------

    void newDocumentLoadsGroupsThenMaterials()
    {
        // The groups request is made to fail to show that opening carries on: materials are still
        // asked for and loaded, and no error is left on the loading overlay.
        service->script("GET", s("groups"), FakeReply::failure(s("Алдаа")));
        auto page = std::make_unique<InvoicePageModel>();
        page->setKindIndex(int(InvoiceType::purchase));
        QVERIFY(await(page->startTask()));
        const auto all = service->requests();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).path, s("groups"));
        QCOMPARE(all.at(1).path, s("materials"));
        // A failed load leaves the list as it was and says nothing.
        QVERIFY(page->groups().isEmpty());
        QVERIFY(!page->materials().isEmpty());
        QVERIFY(page->isCreate());
        QCOMPARE(page->title(), Lang::get(s("invoice_type_purchase")) + Lang::get(s("invoice_title_create")));
        QCOMPARE(page->subTitle(), s("Төв салбар"));
        // The document has no lines yet, so there is nothing to save and the button is hidden.
        QVERIFY(!page->showSave());
        QCOMPARE(Loading::instance()->type(), LoadingType::none);
    }

    void savedDocumentOpensInViewMode()
    {
        // The document belongs to IB2 while IB1 is the chosen branch. The subtitle must name the
        // document's own branch.
        const QJsonObject saved{{s("oid"), s("IV1")}, {s("branchId"), s("IB2")}, {s("code"), s("ЗА-0001")}, {s("type"), 2},
                                {s("note"), s("Бууз")},
                                {s("items"), QJsonArray{QJsonObject{{s("oid"), s("L1")}, {s("materialId"), s("MT1")},
                                                                    {s("materialName"), s("Үхрийн мах")}, {s("size"), 1.0},
                                                                    {s("qty"), 2.5}, {s("measure"), 2}}}}};
        auto page = std::make_unique<InvoicePageModel>();
        page->setKindIndex(int(InvoiceType::sale));
        page->setInvoiceData(saved.toVariantMap());
        QVERIFY(await(page->startTask()));
        // A stored document brings its lines with it, so opening it asks the service for nothing.
        QVERIFY(service->requests().isEmpty());
        QVERIFY(!page->isCreate());
        QCOMPARE(page->title(), Lang::get(s("invoice_type_sale")) + Lang::get(s("invoice_title_view")));
        QCOMPARE(page->subTitle(), s("Зайсан салбар"));
        QCOMPARE(page->note(), s("Бууз"));
        QCOMPARE(page->lines().size(), 1);
        QVERIFY(!page->showSave());
        // In view mode the setters and the removal leave the document alone: the line stays, its
        // quantity is still 2.5 and not 9, and the note is unchanged.
        page->setLineValues(0, 9, QVariant());
        page->removeLine(0);
        page->setNote(s("other"));
        QCOMPARE(page->lines().size(), 1);
        QCOMPARE(page->lines().at(0).qty, std::optional<double>(2.5));
        QCOMPARE(page->note(), s("Бууз"));
        QCOMPARE(page->emptyText(), QString());
    }

    void unreadableSavedDocumentShowsItsFailure()
    {
        auto page = std::make_unique<InvoicePageModel>();
        page->setKindIndex(int(InvoiceType::purchase));
        // The items are a text where a list is expected, so the document can't be read. It must
        // still count as a stored one: falling back to create mode would offer an empty new
        // document in place of the one that was opened.
        page->setInvoiceData(QJsonObject{{s("oid"), s("IV1")}, {s("items"), s("none")}}.toVariantMap());
        QVERIFY(await(page->startTask()));
        QCOMPARE(page->loadError(), Lang::get(s("server_reply_unreadable")));
        QVERIFY(!page->isCreate());
        QVERIFY(page->lines().isEmpty());
        QVERIFY(page->emptyText().isEmpty());
        QVERIFY(!page->showSave());
    }

    void priceFieldOnPurchaseLinesWithSize_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("priced");
        QTest::newRow("purchase") << int(InvoiceType::purchase) << true;
        QTest::newRow("sale") << int(InvoiceType::sale) << false;
        QTest::newRow("loss") << int(InvoiceType::loss) << false;
    }

    void priceFieldOnPurchaseLinesWithSize()
    {
        QFETCH(int, kind);
        QFETCH(bool, priced);
        auto page = newDocument(InvoiceType(kind));
        // Beef comes with size 1.0 and boxes with none, so one document shows both cases. The
        // price field needs a purchase and a size, the quantity field needs the size alone.
        page->addLines({picked(beef), picked(boxes)});
        const QVariantList rows = page->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toMap().value(s("showPrice")).toBool(), priced);
        QVERIFY(rows.at(0).toMap().value(s("showQuantity")).toBool());
        // A line counted in pieces has no size until a variant is chosen.
        QVERIFY(!rows.at(1).toMap().value(s("showPrice")).toBool());
        QVERIFY(!rows.at(1).toMap().value(s("showQuantity")).toBool());
        // The button shows although the boxes line can't be saved yet. Whether the lines are
        // complete is checked when saving, not when showing the button.
        QVERIFY(page->showSave());
    }

    void pickerLinesOfNewMaterialsOnly()
    {
        auto page = newDocument(InvoiceType::purchase);
        page->addLines({picked(beef)});
        // Four materials less the beef already on the document leaves three to pick from.
        QCOMPARE(page->availableMaterials().size(), 3);
        // The picker hands beef back with a quantity of 4. The existing line wins: beef isn't
        // doubled and its quantity stays unset, while milk is added as the second line.
        IProductMaterial again = picked(beef);
        again.qty = 4;
        page->addLines({again, picked(milk)});
        QCOMPARE(page->lines().size(), 2);
        QVERIFY(!page->lines().at(0).qty);
        QCOMPARE(page->lines().at(1).materialId, milk.id);
        QVERIFY(!page->lines().at(1).price);
    }

    void createBodyPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("beefPrice");
        QTest::addColumn<double>("milkPrice");
        QTest::newRow("purchase") << int(InvoiceType::purchase) << 18000.0 << 0.0;
        QTest::newRow("sale") << int(InvoiceType::sale) << 0.0 << 0.0;
        QTest::newRow("loss") << int(InvoiceType::loss) << 0.0 << 0.0;
    }

    void createBodyPerKind()
    {
        QFETCH(int, kind);
        QFETCH(double, beefPrice);
        QFETCH(double, milkPrice);
        auto page = newDocument(InvoiceType(kind));
        page->addLines({picked(beef), picked(milk)});
        // A price typed on a sale or loss (a line read back) does not go out; an empty purchase
        // price goes out as 0.
        page->setLineValues(0, 2.5, 18000);
        // A quantity of 0 is a value and passes the save check, whereas the invalid QVariant
        // leaves the price empty.
        page->setLineValues(1, 0, QVariant());
        page->setNote(s("Нийлүүлэгч: Мах Маркет"));
        service->clearRequests();
        QVERIFY(await(page->saveTask()));

        const auto posted = sent(s("invoice"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.at(0).method, QByteArray("POST"));
        QCOMPARE(posted.at(0).queryValue(s("masterId")), s("IM1"));
        QCOMPARE(posted.at(0).queryValue(s("branchId")), s("IB1"));
        const QJsonObject body = posted.at(0).json().toObject();
        QCOMPARE(body.value(s("masterId")).toString(), s("IM1"));
        QCOMPARE(body.value(s("type")).toInt(), kind);
        QCOMPARE(body.value(s("note")).toString(), s("Нийлүүлэгч: Мах Маркет"));
        const QJsonArray items = body.value(s("items")).toArray();
        QCOMPARE(items.size(), 2);
        const QJsonObject first = items.at(0).toObject();
        // Counting the keys pins the body to the seven fields checked here, so a field added to or
        // dropped from a line shows up as a failure. Color has to be sent as null and not left
        // out, because isNull() is false for a missing key.
        QCOMPARE(first.keys().size(), 7);
        QCOMPARE(first.value(s("materialId")).toString(), s("MT1"));
        QCOMPARE(first.value(s("materialName")).toString(), s("Үхрийн мах"));
        QCOMPARE(first.value(s("measure")).toInt(), int(IMeasureType::kilogram));
        QCOMPARE(first.value(s("qty")).toDouble(), 2.5);
        QCOMPARE(first.value(s("size")).toDouble(), 1.0);
        QCOMPARE(first.value(s("price")).toDouble(), beefPrice);
        QVERIFY(first.value(s("color")).isNull());
        QCOMPARE(items.at(1).toObject().value(s("qty")).toDouble(), 0.0);
        QCOMPARE(items.at(1).toObject().value(s("price")).toDouble(), milkPrice);

        // View mode on the stored document; with no list open, nothing is asked again.
        QVERIFY(!page->isCreate());
        QVERIFY(!page->showSave());
        QCOMPARE(page->title(), invoiceTypeWord(InvoiceType(kind)) + Lang::get(s("invoice_title_view")));
        QVERIFY(page->saved() && page->saved()->code);
        QCOMPARE(page->lines().size(), 2);
        // The line had no oid before the save, so having one shows that the page took over the
        // stored document's lines.
        QVERIFY(page->lines().at(0).oid);
        QCOMPARE(sent(s("invoices")).size(), 0);
        // In view mode neither adding materials nor choosing a variant may do anything, so the
        // count of opened sheets stays at 0.
        page->addMaterials();
        page->chooseVariant(0);
        QCOMPARE(prompts->variantSheets, 0);
    }

    // A document saved on the document screen shows in the list of its kind behind it, without a
    // refresh; a list of another kind is not asked again. A branch picked on the document screen
    // becomes the chosen one, so the list behind reloads for it.
    void savedDocumentShowsInTheListBehind_data()
    {
        QTest::addColumn<QString>("pickedBranch");
        QTest::newRow("the chosen branch") << QString();
        QTest::newRow("a branch picked on the document") << s("IB2");
    }

    void savedDocumentShowsInTheListBehind()
    {
        QFETCH(QString, pickedBranch);
        const QString branchId = pickedBranch.isEmpty() ? s("IB1") : pickedBranch;
        auto purchases = openList(InvoiceType::purchase);
        auto sales = openList(InvoiceType::sale);
        // The stored document is dated by the service's own clock.
        QVERIFY(await(purchases->setPeriod(QDate(2000, 1, 1), QDate(2100, 1, 1))));
        auto page = newDocument(InvoiceType::purchase);
        if (!pickedBranch.isEmpty()) {
            page->chooseBranch(pickedBranch);
            QCOMPARE(page->branch() ? page->branch()->oid : std::nullopt, std::optional<QString>(pickedBranch));
        }
        page->addLines({picked(beef)});
        page->setLineValues(0, 5, 18000);
        // Requests from opening the lists and the document are dropped here, so the one list
        // request expected below can't be one of those.
        service->clearRequests();
        QVERIFY(await(page->saveTask()));
        QVERIFY(page->saved() && page->saved()->code);
        const QString code = *page->saved()->code;
        QCOMPARE(sent(s("invoice")).constLast().queryValue(s("branchId")), branchId);

        const auto codes = [&purchases] {
            QStringList out;
            for (const QVariant &row : purchases->rows())
                out << row.toMap().value(s("title")).toString();
            return out;
        };
        // The task of the save doesn't stand for the list's reload, so the test polls until the
        // new code appears. It then waits for the list to be idle before counting requests, and
        // finds one, for purchases, with none for the open sales list.
        QTRY_VERIFY2(codes().contains(code), qPrintable(codes().join(s(", "))));
        QTRY_VERIFY(!purchases->busy());
        const auto asked = sent(s("invoices"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).queryValue(s("type")), QString::number(int(InvoiceType::purchase)));
        QCOMPARE(asked.at(0).queryValue(s("branchId")), branchId);
        QCOMPARE(InventoryProvider::instance()->branchOid(), branchId);
        QCOMPARE(purchases->subTitle(), InventoryProvider::instance()->branchName());
        QVERIFY(!sales->busy());
    }

    // What is saved stays with the inventory: the lines become movements of their material and
    // move the branch's balance, so the history and the next count see them.
    void savedDocumentMovesTheStock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("change");
        // The sign is the point of this table: a purchase of 5 raises the balance by 5, and a loss
        // of 5 lowers it by 5.
        QTest::newRow("purchase") << int(InvoiceType::purchase) << 5.0;
        QTest::newRow("loss") << int(InvoiceType::loss) << -5.0;
    }

    void savedDocumentMovesTheStock()
    {
        QFETCH(int, kind);
        QFETCH(double, change);
        service->installStockPaths();
        // Gives no value when the read fails or beef isn't listed, so a missing balance can't pass
        // for a balance of 0. The check on the first reading then stops the test before it is
        // dereferenced.
        auto balanceOfBeef = [this]() -> std::optional<double> {
            const auto read = await(IInventory::getInventory(FakeInventoryService::fixtureMasterId, s("IB1")));
            if (!read || !read->status)
                return std::nullopt;
            for (const QJsonValue &l : read->data.toObject().value(s("items")).toArray()) {
                if (l.toObject().value(s("materialId")).toString() == QLatin1String("MT1"))
                    return l.toObject().value(s("balance")).toDouble();
            }
            return std::nullopt;
        };
        const auto before = balanceOfBeef();
        QVERIFY(before);
        auto page = newDocument(InvoiceType(kind));
        page->addLines({picked(beef)});
        page->setLineValues(0, 5, 18000);
        QVERIFY(await(page->saveTask()));
        QVERIFY(page->saved());

        QCOMPARE(balanceOfBeef(), std::optional<double>(*before + change));
        // Asks for beef without a colour and with size 1.0, as the saved line has them. The range
        // from 2000 to 2100 is wide because the service dates documents by its own clock, not by
        // the fixed one.
        const auto moved = await(IInvoiceItemDetail::getInvoiceItemDetails(
            FakeInventoryService::fixtureMasterId, s("IB1"), s("MT1"), std::nullopt, 1.0,
            QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2100, 1, 1), QTime(0, 0))));
        QVERIFY(moved && moved->status);
        const auto movements = IInvoiceItemDetail::fromJsonList(moved->data);
        QVERIFY(movements);
        // A movement keeps the quantity as typed, so 5 is expected for a loss as well as for a
        // purchase. The direction is told by its type.
        const auto found = std::find_if(movements->cbegin(), movements->cend(), [&](const IInvoiceItemDetail &m) {
            return m.qty == std::optional<double>(5) && m.type == std::optional<InvoiceType>(InvoiceType(kind));
        });
        QVERIFY(found != movements->cend());
    }

    void saveCheck_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<bool>("sends");
        // A line needs both a size and a quantity to be saved. The cases tell a quantity of 0,
        // which passes, from one that is absent, and put the faulty line once last and once first,
        // so a check of a single position would not do.
        IInvoiceItem counted = docLine("MT1", 1.0, nullptr);
        counted.qty = 3;
        IInvoiceItem zero = docLine("MT2", 1.0, nullptr);
        zero.qty = 0;
        IInvoiceItem noQty = docLine("MT2", 1.0, nullptr);
        IInvoiceItem noSize = docLine("MT3", std::nullopt, nullptr);
        noSize.qty = 5;
        QTest::newRow("all counted") << Lines{counted} << true;
        QTest::newRow("a quantity of 0 passes") << Lines{counted, zero} << true;
        QTest::newRow("no quantity") << Lines{counted, noQty} << false;
        QTest::newRow("piece line without size") << Lines{noSize, counted} << false;
    }

    void saveCheck()
    {
        QFETCH(Lines, lines);
        QFETCH(bool, sends);
        auto page = newDocument(InvoiceType::purchase, lines);
        // newDocument() drops quantities, so they are entered here by index. An absent one is
        // passed as an invalid QVariant and stays absent, which the "no quantity" case needs.
        for (int i = 0; i < lines.size(); ++i)
            page->setLineValues(i, lines.at(i).qty ? QVariant(*lines.at(i).qty) : QVariant(), QVariant());
        QSignalSpy toasts(InventoryControls::instance(), &InventoryControls::toastRequested);
        QSignalSpy focus(page.get(), &InvoicePageModel::focusCleared);
        QVERIFY(await(page->saveTask()));
        // Focus is cleared once whether or not the document is sent, so it happens before or apart
        // from the outcome of the check.
        QCOMPARE(focus.size(), 1);
        QCOMPARE(sent(s("invoice")).size(), sends ? 1 : 0);
        QCOMPARE(toasts.size(), sends ? 0 : 1);
        if (!sends) {
            QCOMPARE(toasts.at(0).at(0).toString(), s("Материалын тоо болон хэмжээг шалгана уу."));
            QVERIFY(page->isCreate());
        }
    }

    void failedSaveStaysInCreateMode()
    {
        IInvoiceItem line = docLine("MT1", 1.0, nullptr);
        auto page = newDocument(InvoiceType::purchase, {line});
        page->setLineValues(0, 4, 17500);
        page->setNote(s("Мах"));
        // The refusal is queued for POST and comes with its own text. Unlike a failed list load, a
        // failed save shows the service's text as it is.
        service->script("POST", s("invoice"), FakeReply::failure(s("Баримт хадгалагдсангүй")));
        QVERIFY(await(page->saveTask()));
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QCOMPARE(Loading::instance()->text(), s("Баримт хадгалагдсангүй"));
        QVERIFY(page->isCreate());
        // Everything typed has to survive the refusal, so the user can press save again without
        // entering the lines and the note a second time.
        QVERIFY(page->showSave());
        QVERIFY(page->canSave());
        QCOMPARE(page->lines().size(), 1);
        QCOMPARE(page->lines().at(0).qty, std::optional<double>(4));
        QCOMPARE(page->lines().at(0).price, std::optional<double>(17500));
        QCOMPARE(page->note(), s("Мах"));
    }

    // A document closed while it waits for its groups and materials, or for its save: the wait
    // ends at once (nothing of the page is touched after it).
    void closedDocumentEndsItsWait_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("opening") << false;
        QTest::newRow("save") << true;
    }
    void closedDocumentEndsItsWait()
    {
        QFETCH(bool, saving);
        // The reply is held back 400 ms to leave time to destroy the page while its request is
        // still open.
        FakeReply slow = FakeReply::failure(s("Алдаа"));
        slow.delayMs = 400;
        std::unique_ptr<InvoicePageModel> page;
        // The task comes from one of two calls, so it is put into an optional first and moved out
        // once, into the object that watches for its end.
        std::optional<QCoro::Task<>> waiting;
        QString path;
        if (saving) {
            page = newDocument(InvoiceType::purchase, {docLine("MT1", 1.0, nullptr)});
            page->setLineValues(0, 4, 17500);
            path = s("invoice");
            service->script("POST", path, slow);
            waiting.emplace(page->saveTask());
        } else {
            path = s("groups");
            service->script("GET", path, slow);
            page = std::make_unique<InvoicePageModel>();
            page->setKindIndex(int(InvoiceType::purchase));
            waiting.emplace(page->startTask());
        }
        const TestSupport::TaskEnd<> wait(std::move(*waiting));
        // Waits until the service has the request, which shows the page is really in the middle of
        // its wait. Destroying it earlier would test a task that hadn't got that far.
        QTRY_COMPARE(sent(path).size(), 1);
        QVERIFY(!wait.ended());
        QVERIFY(page->busy());
        page.reset();
        QTRY_VERIFY(wait.ended());
        // An opening's read goes on to its last step, and nothing of it shows anywhere.
        if (!saving)
            QTRY_COMPARE(sent(s("materials")).size(), 1);
    }

    void removingALineRemovesItsTwins()
    {
        auto page = newDocument(InvoiceType::purchase,
                                {docLine("MT3", 750, "Цагаан"), docLine("MT1", 1.0, nullptr)});
        // Two more lines of the first material: the same variant again, and another size.
        page->applyVariants(0, {variant("MI5", "MT3", "Хар", 500)});
        // Applied directly, without the candidate list that would leave this variant out, so the
        // white 750 size gets a second line. The document now has two white 750 lines, one black
        // 500 line and beef, four in all.
        page->applyVariants(0, {variant("MI4", "MT3", "Цагаан", 750)});
        QCOMPARE(page->lines().size(), 4);
        page->removeLine(0);
        QCOMPARE(page->lines().size(), 2);
        QCOMPARE(page->lines().at(0).size, std::optional<double>(500));
        QCOMPARE(page->lines().at(1).materialId, beef.id);
    }

    void variantCandidates_data()
    {
        // Two rules decide what is offered. For pieces, a size already on a line is left out. For
        // measured materials the colour counts: a milk line without colour covers both the 1.0 and
        // 0.5 sizes, and a red pepper line leaves green on offer.
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("pieces: the size a line has is not offered")
            << Lines{docLine("MT3", 750, "Цагаан")} << QStringList{s("MI5")};
        QTest::newRow("pieces: a size-less line stands for none")
            << Lines{docLine("MT3", std::nullopt, nullptr)} << QStringList{s("MI4"), s("MI5")};
        QTest::newRow("measured: size 1 stands for every size of its colour")
            << Lines{docLine("MT2", 1.0, nullptr)} << QStringList{};
        QTest::newRow("measured: another colour stays offered")
            << Lines{docLine("MT10", 1.0, "Улаан")} << QStringList{s("MI11")};
    }

    void variantCandidates()
    {
        QFETCH(Lines, lines);
        QFETCH(QStringList, offered);
        auto page = newDocument(InvoiceType::purchase, lines);
        QStringList ids;
        for (const Imaterialitem &v : page->variantCandidates(0))
            ids << v.id.value_or(QString());
        QCOMPARE(ids, offered);
        // Without candidates no sheet opens.
        prompts->variantTaps.enqueue({0});
        // The tap is queued in every case, but a sheet may open only when there is something to
        // offer, so the count is 0 for milk and 1 for the others.
        QVERIFY(await(page->chooseVariantTask(0)));
        QCOMPARE(prompts->variantSheets, offered.isEmpty() ? 0 : 1);
    }

    void firstVariantFillsASizelessLine()
    {
        auto page = newDocument(InvoiceType::purchase,
                                {docLine("MT3", std::nullopt, nullptr), docLine("MT1", 1.0, nullptr)});
        // Both candidates are tapped, index 0 being white 750 and index 1 black 500. The first
        // goes into the tapped line, which has no size yet, and the second becomes a new line
        // right after it, ahead of beef: two lines become three.
        prompts->variantTaps.enqueue({0, 1});
        QVERIFY(await(page->chooseVariantTask(0)));
        QCOMPARE(prompts->variantSheets, 1);
        const Lines lines = page->lines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).size, std::optional<double>(750));
        QCOMPARE(lines.at(0).color, std::optional<QString>(s("Цагаан")));
        QCOMPARE(lines.at(1).materialId, boxes.id);
        QCOMPARE(lines.at(1).size, std::optional<double>(500));
        QCOMPARE(lines.at(1).color, std::optional<QString>(s("Хар")));
        QCOMPARE(lines.at(1).name, boxes.name);
        QCOMPARE(lines.at(1).measure, std::optional<IMeasureType>(IMeasureType::unit));
        // The new line takes name and measure from the material but starts without an id, quantity
        // or price, so each variant has to be counted for itself.
        QVERIFY(!lines.at(1).oid && !lines.at(1).qty && !lines.at(1).price);
        QCOMPARE(lines.at(2).materialId, beef.id);
        // Both variants now have a line.
        QVERIFY(page->variantCandidates(0).isEmpty());
    }

    void measuredVariantsTakeSizeOneAndSkipTheirColours_data()
    {
        // For measured materials a chosen variant becomes a line of size 1 in its colour, unless
        // the same material already has that colour. The tapped line has a size and is not filled
        // in.
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("added");
        // The tapped line is the first; "held" is a colour of it already on a second line; the
        // variants chosen are red and green peppers.
        QTest::newRow("both colours are new")
            << Lines{docLine("MT10", 1.0, nullptr)} << QString() << QStringList{s("Улаан"), s("Ногоон")};
        QTest::newRow("a colour of another material does not count")
            << Lines{docLine("MT10", 1.0, nullptr), docLine("MT3", 500, "Ногоон")} << QString()
            << QStringList{s("Улаан"), s("Ногоон")};
        // The held colour is in capitals and the variant's isn't, so the comparison has to ignore
        // case for Cyrillic letters too.
        QTest::newRow("a colour the material has, in other case, is skipped")
            << Lines{docLine("MT10", 1.0, nullptr)} << s("УЛААН") << QStringList{s("Ногоон")};
    }

    void measuredVariantsTakeSizeOneAndSkipTheirColours()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, held);
        QFETCH(QStringList, added);
        auto page = newDocument(InvoiceType::purchase, lines);
        // The held colour is put on a second line through applyVariants(), as addLines() wouldn't
        // take the material twice. Reading the lines back makes them the new baseline: in the last
        // row 1 line becomes 2, and adding green alone gives 3.
        if (!held.isEmpty()) {
            Imaterialitem other = variant("MI12", "MT10", nullptr, 1.0);
            other.color = held;
            page->applyVariants(0, {other});
            QCOMPARE(page->lines().size(), lines.size() + 1);
            lines = page->lines();
        }
        // Candidates are those without a line; apply the sheet's answer as it would come.
        page->applyVariants(0, {variant("MI10", "MT10", "Улаан", 1.0), variant("MI11", "MT10", "Ногоон", 1.0)});
        QCOMPARE(page->lines().size(), lines.size() + added.size());
        // New lines stand directly after the tapped one and in the order chosen, so they are
        // looked for from index 1 even when a line with the held colour was there before.
        for (int i = 0; i < added.size(); ++i) {
            const IInvoiceItem &line = page->lines().at(1 + i);
            QCOMPARE(line.materialId, peppers.id);
            QCOMPARE(line.size, std::optional<double>(1.0));
            QCOMPARE(line.color.value_or(QString()), added.at(i));
        }
        QCOMPARE(page->lines().at(0).color, std::optional<QString>());
    }
};

// Supplies main() with a Qt application for the test object. The class with Q_OBJECT is defined in
// a .cpp file, so the generated moc code has to be included below it, where the class is already
// known.
QTEST_MAIN(TestInvoices)
#include "tst_invoices.moc"
