/*
 * Tests the model behind the technology cards without a window, against two local servers: the
 * main service, which holds the menu, and the inventory service, which holds the cards, groups,
 * materials and invoices. init starts both and installCatalogue fills them; open then builds a
 * page and waits for its load. A test changes the stored collections or scripts a reply, awaits
 * one of the page's tasks, and compares the page's rows with the requests the servers recorded.
 * Questions are answered by RecordingDialogs, while the calendar and the picker are answered
 * through OverlayBridge. Whatever should affect the first load has to be in place before open is
 * called.
 */
#include "appSettings.h"
#include "demoMenu.h"
#include "demoTechCards.h"
#include "extensions.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryHomeModel.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "materialsModel.h"
#include "materialsPicker.h"
#include "overlayBridge.h"
#include "productsPage.h"
#include "serviceFixture.h"
#include "inventoryRowModel.h"
#include "taskEnd.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QtTest>
#include <memory>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A menu product of the main service as its catalogue sends it.
QJsonObject menuProduct(const char *id, const char *code, const char *name, int ingredients = 0)
{
    QJsonArray ingreds;
    for (int i = 0; i < ingredients; ++i)
        ingreds.append(QJsonObject{{s("name"), s("salt.svg")}, {s("url"), s("http://127.0.0.1/salt.svg")}, {s("size"), s("s")}});
    // Group, price and restaurant are the same for every product; the tests tell products apart by
    // id, code and name.
    return {{s("id"), s(id)},         {s("masterId"), s("M1")},     {s("code"), s(code)},
            {s("name"), s(name)},     {s("subTitle"), QString()},   {s("groupId"), s("G1")},
            {s("groupName"), s("Хоол")}, {s("categoryId"), QString()}, {s("categoryName"), QString()},
            {s("price"), 9500},       {s("note"), QString()},       {s("isActive"), true},
            {s("isService"), false},  {s("productType"), 0},        {s("isPackage"), false},
            {s("packageId"), QJsonValue::Null}, {s("packageQty"), 0}, {s("packageInQty"), 0},
            {s("model"), 10},         {s("calories"), 0},           {s("order"), 1},
            {s("portion"), QString()}, {s("ingreds"), ingreds}};
}

// Size, quantity and price are raw JSON values so that a test can send a number, a number written
// as text, or null. The name is always null, because the page takes a line's title from the
// material with this id. The productId stays P1 even for a line placed in another card: the card
// that carries the line decides where it counts.
QJsonObject cardLine(const char *oid, const char *materialId, const QJsonValue &size, const QJsonValue &qty,
                     const QJsonValue &price)
{
    return {{s("oid"), s(oid)}, {s("productId"), s("P1")}, {s("materialId"), s(materialId)}, {s("name"), QJsonValue::Null},
            {s("price"), price}, {s("size"), size}, {s("qty"), qty}, {s("color"), QJsonValue::Null}};
}

// The lines travel inside the card itself, so a card made without them stands for a product that
// has no recipe yet.
QJsonObject card(const char *oid, const char *name, const char *code, const QJsonArray &lines = {})
{
    return {{s("oid"), s(oid)}, {s("name"), s(name)}, {s("code"), s(code)}, {s("masterId"), FakeInventoryService::fixtureMasterId},
            {s("productMaterials"), lines}};
}

QStringList titles(const QVariantList &rows)
{
    QStringList out;
    for (const QVariant &row : rows)
        out << row.toMap().value(s("title")).toString();
    return out;
}

// Uses the application's own formatter, so the tests fix the amounts and not the way money is
// written.
QString money(double value)
{
    return ExtendedDouble::toMoneyWithCurrency(value);
}
} // namespace

// The technology cards against the fake inventory and the fake main service: the order of the
// loads and their failures, the menu products still to register, the search, the registration,
// the summed cost and the lines' subtitles, the delete question, the cost adjustment and the
// re-read of a card after it was edited.
class TestTechCards : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInventoryService> inventory;
    // Stays a member for the whole run and is started and stopped around each test function,
    // unlike the inventory service, which is created anew.
    MainServiceFixture main;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

    // Page 0: Бууз (one line of beef); page 1: Хуушуур and Цуйван (Бууз's code is registered).
    void installCatalogue()
    {
        main->collection(s("menu")) = QJsonArray{menuProduct("MP1", "1001", "Бууз", 2), menuProduct("MP2", "1002", "Хуушуур", 1),
                                                 menuProduct("MP3", "1003", "Цуйван")};
        // The handler reads the collection when the request arrives, not now, so a test can
        // replace the menu after init and still have it served.
        FakeMainService *service = main.get();
        main->on("GET", s("products"), [service](const RecordedRequest &) {
            return FakeReply::envelope(service->collection(s("menu")));
        });
        // One line of 0.08 at a price of 18000, sent as text, so this card costs 1440 wherever a
        // test leaves it unchanged.
        inventory->collection(s("products")) =
            QJsonArray{card("P1", "Бууз", "1001", QJsonArray{cardLine("PM1", "MT1", 1.0, 0.08, s("18000"))})};
    }

    // Returns a page whose first load has ended, though not necessarily succeeded: a refused or
    // unreadable step still lets the task finish and is reported through loadError. A load that
    // never ends stops the whole program, because QVERIFY cannot be used in a function that
    // returns a value.
    std::unique_ptr<ProductsPageModel> open()
    {
        auto page = std::make_unique<ProductsPageModel>();
        Master master;
        master.id = s("M1");
        master.name = s("Демо ресторан");
        page->setMaster(master);
        // The page needs both restaurants: M1 is the id the main service knows, and the fixture's
        // oid, IM1, is the one the inventory service knows.
        page->setIMaster({{s("oid"), FakeInventoryService::fixtureMasterId}, {s("name"), s("Демо ресторан")},
                          {s("code"), FakeInventoryService::fixtureMasterCode}});
        if (!await(page->startTask()))
            qFatal("the technology cards did not load");
        return page;
    }

    // Paths are told apart as a whole: master/products reads the cards, products registers,
    // product deletes, and productMaterial reads a single card again. The counts in the tests
    // depend on that difference.
    QList<RecordedRequest> sent(const QString &path) const { return inventory->requestsTo(path); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        InventoryProvider::instance();
        loadingTimings().closeDelayMs = 0;
    }

    // Runs before every data row as well, so request counts start from zero each time. Each server
    // has to be running before its address is read or its catalogue is filled, and the pair has to
    // come from the inventory service that was just started.
    void init()
    {
        TestSupport::freshState();
        Inventory::Core::forget();
        inventory = std::make_unique<FakeInventoryService>();
        QVERIFY(inventory->start() > 0);
        inventory->installFixtures();
        inventory->installProductPaths();
        AppSettings::instance().inventoryUrl = inventory->baseUrl();
        const auto pair = inventory->issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        QVERIFY(main.start());
        installCatalogue();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    void cleanup()
    {
        dialogs.reset();
        main.stop();
        inventory.reset();
        Inventory::Core::forget();
    }

    // The home model is given only the main service's restaurant. The page it opens must receive
    // both: that one under master and the inventory's own, with the fixture's oid, under iMaster.
    void homeOpensTheCardsWithBothRestaurants()
    {
        inventory->installPeopleRules();
        Master master;
        master.id = s("M1");
        master.code = FakeInventoryService::fixtureMasterCode;
        master.name = s("Демо ресторан");
        InventoryHomeModel home;
        home.setMaster(master);
        home.setHasMaster(true);
        QVERIFY(await(home.fetch()));
        QSignalSpy pushed(&home, &InventoryHomeModel::pushRequested);
        QVERIFY(await(home.runEntry(s("products"))));
        QCOMPARE(pushed.count(), 1);
        // The signal carries the page's address as its first argument and the page's properties as
        // its second.
        QVERIFY(pushed.at(0).at(0).toUrl().toString().endsWith(s("/ProductsPage.qml")));
        const QVariantMap properties = pushed.at(0).at(1).toMap();
        QCOMPARE(properties.value(s("master")).value<Master>().id, s("M1"));
        QCOMPARE(properties.value(s("iMaster")).toMap().value(s("oid")).toString(), FakeInventoryService::fixtureMasterId);
        // The provider is a single object that outlives the test function, so what the home loaded
        // into it is cleared here.
        InventoryProvider::instance()->reset();
    }

    // The cards closed while their load is on its way: the wait ends at once.
    void closedCardsEndTheirWait()
    {
        FakeReply slow = FakeReply::failure(s("Алдаа"));
        // Holds the reply back for 400 ms, so the page can be destroyed after the request has gone
        // out and before its answer arrives.
        slow.delayMs = 400;
        inventory->script("GET", s("master/products"), slow);
        auto page = std::make_unique<ProductsPageModel>();
        page->setIMaster({{s("oid"), FakeInventoryService::fixtureMasterId}});
        // Watches the task without blocking, so the test can look at it while it is still running
        // and then destroy the page under it.
        const TestSupport::TaskEnd<> wait(page->refreshTask());
        QTRY_COMPARE(sent(s("master/products")).size(), 1);
        QVERIFY(page->busy());
        QVERIFY(!wait.ended());
        page.reset();
        QTRY_VERIFY(wait.ended());
        // The read goes on to its last step, and nothing of it shows anywhere.
        QTRY_COMPARE(sent(s("materials")).size(), 1);
    }

    void loadsInOrder()
    {
        // Both servers write into one list, which makes the order between them visible. The prefix
        // is needed because a bare "products" could belong to either service. The connections are
        // made before open, since the load is what is being recorded.
        QStringList order;
        connect(main.get(), &RecordingHttpServer::requestReceived, this,
                [&order](const RecordedRequest &r) { order << s("main ") + r.path; });
        connect(inventory.get(), &RecordingHttpServer::requestReceived, this,
                [&order](const RecordedRequest &r) { order << r.path; });
        auto page = open();
        QCOMPARE(order, (QStringList{s("main products"), s("master/products"), s("groups"), s("materials")}));
        const RecordedRequest menu = main->requestsTo(s("products")).constFirst();
        QCOMPARE(menu.queryValue(s("masterId")), s("M1"));
        QCOMPARE(menu.queryValue(s("branchId")), QString());
        // The query is compared as raw text, including its leading ampersand, so any change in how
        // it is put together shows up here.
        QCOMPARE(sent(s("master/products")).constFirst().rawQuery, s("&masterId=IM1"));
        QVERIFY(!page->busy());
        QVERIFY(page->loadError().isEmpty());
        QCOMPARE(page->products().size(), 3);
        QCOMPARE(page->iProducts().size(), 1);
        QVERIFY(!page->groups().isEmpty());
        QVERIFY(!page->materials().isEmpty());
    }

    void failedStepDoesNotStopTheNext_data()
    {
        QTest::addColumn<bool>("onMain");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("shown");
        // A refused load is expected to show the general text from Lang and not the message in the
        // reply. Refused registrations, deletions and cost adjustments do the opposite and show
        // the service's own message.
        const QString failed = Lang::get(s("error_occurred"));
        const QString unreadable = Lang::get(s("server_reply_unreadable"));
        QTest::newRow("menu refused") << true << s("products") << FakeReply::failure(s("Алдаа")) << failed;
        // The reply itself succeeds, but the id is a number where text is expected, so the product
        // cannot be read. The cards row below does the same with its oid.
        QTest::newRow("menu unreadable") << true << s("products") << FakeReply::envelope(QJsonArray{QJsonObject{{s("id"), 5}}}) << unreadable;
        QTest::newRow("cards refused") << false << s("master/products") << FakeReply::failure(s("Алдаа")) << failed;
        QTest::newRow("cards unreadable") << false << s("master/products") << FakeReply::envelope(QJsonArray{QJsonObject{{s("oid"), 1}}}) << unreadable;
        QTest::newRow("groups refused") << false << s("groups") << FakeReply::failure(s("Алдаа")) << failed;
        QTest::newRow("materials refused") << false << s("materials") << FakeReply::failure(s("Алдаа")) << failed;
    }

    void failedStepDoesNotStopTheNext()
    {
        QFETCH(bool, onMain);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QString, shown);
        // The path alone does not name the server, because both have a products path.
        if (onMain)
            main->script("GET", path, reply);
        else
            inventory->script("GET", path, reply);
        auto page = open();
        // Every step was asked; the failed one's list stays empty, the others are filled.
        QCOMPARE(main->requestsTo(s("products")).size(), 1);
        for (const char *step : {"master/products", "groups", "materials"})
            QCOMPARE(sent(s(step)).size(), 1);
        // Each comparison works in both directions: the list of the failed step must be empty, and
        // each list whose step succeeded must not be.
        QCOMPARE(page->products().isEmpty(), path == s("products"));
        QCOMPARE(page->iProducts().isEmpty(), path == s("master/products"));
        QCOMPARE(page->groups().isEmpty(), path == s("groups"));
        QCOMPARE(page->materials().isEmpty(), path == s("materials"));
        // The page says that loading failed instead of showing an empty list.
        QVERIFY(!page->busy());
        QCOMPARE(page->loadError(), shown);
        QVERIFY(page->productsEmptyText().isEmpty());
        QVERIFY(page->newProductsEmptyText().isEmpty());

        // A refresh that succeeds clears it.
        QVERIFY(await(page->refreshTask()));
        QVERIFY(page->loadError().isEmpty());
        QCOMPARE(page->iProducts().size(), 1);
    }

    void newProductsByCode()
    {
        // A menu product named like a card but with another code is new; one with a card's code
        // is not, whatever its name.
        main->collection(s("menu")) = QJsonArray{menuProduct("MP1", "1001", "Бууз (6 ш)"), menuProduct("MP4", "1004", "Бууз")};
        auto page = open();
        QCOMPARE(page->newProducts().size(), 1);
        QCOMPARE(page->newProducts().constFirst().code, s("1004"));
        QCOMPARE(page->newProductCount(), 1);
        QCOMPARE(titles(page->newProductRows()), QStringList{s("Бууз")});
    }

    // The search ignores case, also for Cyrillic letters, and matches anywhere in the name. The
    // single letter "у" therefore finds all three products, while "ХУУ" finds only Хуушуур.
    void searchFiltersBothPages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("fresh");
        QTest::newRow("nothing typed") << QString() << QStringList{s("Бууз")} << QStringList{s("Хуушуур"), s("Цуйван")};
        QTest::newRow("lower case") << s("бууз") << QStringList{s("Бууз")} << QStringList{};
        QTest::newRow("upper case") << s("ХУУ") << QStringList{} << QStringList{s("Хуушуур")};
        QTest::newRow("inside the name") << s("у") << QStringList{s("Бууз")} << QStringList{s("Хуушуур"), s("Цуйван")};
        QTest::newRow("no match") << s("пицца") << QStringList{} << QStringList{};
    }

    void searchFiltersBothPages()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, fresh);
        auto page = open();
        page->setSearchText(text);
        // A card's title is its name followed by its cost in brackets, so the part before the
        // bracket is cut out to compare names alone.
        QStringList shownCards;
        for (const QString &title : titles(page->productRows()))
            shownCards << title.section(QLatin1Char('('), 0, 0);
        QCOMPARE(shownCards, cards);
        QCOMPARE(titles(page->newProductRows()), fresh);
        // The badge counts every product still to register, filtered or not.
        QCOMPARE(page->newProductCount(), 2);
        // The text for an empty list is present exactly when the filter leaves no rows, and it is
        // decided for each page separately.
        QCOMPARE(page->productsEmptyText().isEmpty(), !cards.isEmpty());
        QCOMPARE(page->newProductsEmptyText().isEmpty(), !fresh.isEmpty());
    }

    // One button does two things depending on the choice: with nothing chosen it chooses every new
    // product, and with something chosen it registers what is chosen. It shows only on page 1, and
    // only while there is something left to register.
    void buttonChoosesAllThenRegisters()
    {
        auto page = open();
        QVERIFY(!page->showButton());
        page->setPage(1);
        QVERIFY(page->showButton());
        QCOMPARE(page->buttonTitle(), s("Бүгдийг сонгох"));

        // With nothing chosen, every new product is chosen, also the one the search hides;
        // nothing is sent.
        page->setSearchText(s("цуй"));
        QVERIFY(await(page->pressButtonTask()));
        // Хуушуур and Цуйван are the two new products. The search shows only Цуйван, yet both are
        // chosen and the title counts both.
        QCOMPARE(page->chosen().size(), 2);
        QCOMPARE(page->buttonTitle(), s("Нэмэх (+2)"));
        QVERIFY(sent(s("products")).isEmpty());
        QCOMPARE(page->newProductRows().constFirst().toMap().value(s("checked")).toBool(), true);

        // A tap takes the shown one out again, and a second tap puts it back at the end.
        page->toggleNew(0);
        QCOMPARE(page->buttonTitle(), s("Нэмэх (+1)"));
        page->toggleNew(0);
        QCOMPARE(page->buttonTitle(), s("Нэмэх (+2)"));

        QVERIFY(await(page->pressButtonTask()));
        const auto posted = sent(s("products"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.at(0).method, QByteArray("POST"));
        QVERIFY(posted.at(0).rawQuery.isEmpty());
        // The body is compared byte for byte: products go out in the order they were chosen, with
        // the inventory's restaurant id and a null oid, since the service has not given them one
        // yet.
        QCOMPARE(posted.at(0).body,
                 QByteArray(R"([{"oid":null,"name":"Хуушуур","code":"1002","masterId":"IM1"},)"
                            R"({"oid":null,"name":"Цуйван","code":"1003","masterId":"IM1"}])"));
        // The cards are read again: both moved to page 0, the choice is empty, page 1 is done.
        QCOMPARE(sent(s("master/products")).size(), 2);
        QVERIFY(page->chosen().isEmpty());
        QCOMPARE(page->iProducts().size(), 3);
        QCOMPARE(page->newProductCount(), 0);
        QVERIFY(!page->showButton());
        // The search is still set to "цуй" at this point and would hide the other cards, so it is
        // cleared before the last row is read.
        page->setSearchText(QString());
        const QVariantMap fresh = page->productRows().constLast().toMap();
        QCOMPARE(fresh.value(s("title")).toString(), s("Цуйван(") + money(0) + s(")"));
        // A card without lines offers to add them; once it has lines the same button is labelled
        // "Шинэчлэх".
        QCOMPARE(fresh.value(s("editLabel")).toString(), s("Нэмэх"));
    }

    void refusedRegistrationKeepsTheChoice()
    {
        auto page = open();
        page->setPage(1);
        // No search is set, so row 1 is Цуйван, with code 1003.
        page->toggleNew(1);
        inventory->script("POST", s("products"), FakeReply::failure(s("Бүтээгдэхүүн бүртгэлтэй байна.")));
        QVERIFY(await(page->pressButtonTask()));
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QCOMPARE(Loading::instance()->text(), s("Бүтээгдэхүүн бүртгэлтэй байна."));
        QCOMPARE(page->chosen().size(), 1);
        QCOMPARE(page->chosen().constFirst().code, s("1003"));
        // The single read is the one from open: a refused registration does not load the cards
        // again.
        QCOMPARE(sent(s("master/products")).size(), 1);
    }

    void summedCost_data()
    {
        QTest::addColumn<QJsonArray>("lines");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("editLabel");
        QTest::newRow("no lines") << QJsonArray{} << money(0) << QStringList{} << s("Нэмэх");
        // 18000 times 0.08 is 1440 and 3200 times 0.25 is 800, so the card costs 2240. The first
        // price is sent as text and the second as a number, and both must count.
        QTest::newRow("price times quantity, summed")
            << QJsonArray{cardLine("L1", "MT1", 1.0, 0.08, s("18000")), cardLine("L2", "MT2", 1.0, 0.25, 3200)}
            << money(2240) << QStringList{money(1440), money(800)} << s("Шинэчлэх");
        // A missing price and a missing quantity look different on the line although both add
        // nothing to the sum: without a price the amount is left blank, and without a quantity it
        // is shown as zero.
        QTest::newRow("no price adds nothing, shows no amount")
            << QJsonArray{cardLine("L1", "MT1", 1.0, 0.1, QJsonValue::Null), cardLine("L2", "MT2", 1.0, 2, 3200)}
            << money(6400) << QStringList{QString(), money(6400)} << s("Шинэчлэх");
        QTest::newRow("no quantity counts as 0")
            << QJsonArray{cardLine("L1", "MT1", 1.0, QJsonValue::Null, 18000)} << money(0) << QStringList{money(0)}
            << s("Шинэчлэх");
    }

    void summedCost()
    {
        QFETCH(QJsonArray, lines);
        QFETCH(QString, cost);
        QFETCH(QStringList, amounts);
        QFETCH(QString, editLabel);
        // Replaces the card from installCatalogue before the page loads, keeping its name and code
        // so that only the lines differ between the data rows.
        inventory->collection(s("products")) = QJsonArray{card("P1", "Бууз", "1001", lines)};
        auto page = open();
        const QVariantMap row = page->productRows().constFirst().toMap();
        QCOMPARE(row.value(s("title")).toString(), s("Бууз(") + cost + s(")"));
        QCOMPARE(row.value(s("editLabel")).toString(), editLabel);
        QStringList shown;
        for (const QVariant &line : row.value(s("lines")).toList())
            shown << line.toMap().value(s("trailing")).toString();
        QCOMPARE(shown, amounts);
    }

    void lineSubTitles_data()
    {
        QTest::addColumn<QString>("materialId");
        QTest::addColumn<QJsonValue>("size");
        QTest::addColumn<QJsonValue>("qty");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subTitle");
        // MT1 is in kilograms, MT2 in litres, MT3 in pieces.
        QTest::newRow("pieces") << s("MT3") << QJsonValue(500) << QJsonValue(2) << s("Хоолны сав") << s("хэмжээ: 500.0, тоо: 2.0ш");
        // Size and quantity may arrive as text and must read the same as numbers.
        QTest::newRow("pieces from texts") << s("MT3") << QJsonValue(s("750")) << QJsonValue(s("1.5")) << s("Хоолны сав")
                                           << s("хэмжээ: 750.0, тоо: 1.5ш");
        QTest::newRow("kilograms") << s("MT1") << QJsonValue(1.0) << QJsonValue(500) << s("Үхрийн мах") << s("нийт: 500.0 кг");
        // Only the quantity is shown for materials that are weighed or measured by volume: the
        // size of 0.5 neither appears nor multiplies the 0.25. Pieces show size and quantity side
        // by side.
        QTest::newRow("litres") << s("MT2") << QJsonValue(0.5) << QJsonValue(0.25) << s("Сүү") << s("нийт: 0.25 л");
        // A line whose material is not in the loaded list keeps its place with an empty title, and
        // its total is given in pieces.
        QTest::newRow("unknown material") << s("MT404") << QJsonValue(1.0) << QJsonValue(3) << QString() << s("нийт: 3.0 ш");
    }

    void lineSubTitles()
    {
        QFETCH(QString, materialId);
        QFETCH(QJsonValue, size);
        QFETCH(QJsonValue, qty);
        QFETCH(QString, title);
        QFETCH(QString, subTitle);
        // The bytes made from materialId live until the end of this statement, which is long
        // enough because cardLine copies them into the JSON value.
        inventory->collection(s("products")) =
            QJsonArray{card("P1", "Бууз", "1001", QJsonArray{cardLine("L1", materialId.toUtf8().constData(), size, qty, 100)})};
        auto page = open();
        const QVariantMap line = page->productRows().constFirst().toMap().value(s("lines")).toList().constFirst().toMap();
        QCOMPARE(line.value(s("title")).toString(), title);
        QCOMPARE(line.value(s("subTitle")).toString(), subTitle);
    }

    void foldingMarksTheRow()
    {
        auto page = open();
        // Watches the model while the test runs and reports any change that breaks the rules of
        // Qt's item models.
        QAbstractItemModelTester tester(page->productModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changedRows(page->productModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(page->productModel(), &QAbstractItemModel::modelReset);
        QVERIFY(page->productRows().constFirst().toMap().value(s("folded")).toBool());
        page->setFolded(0, false);
        QVERIFY(!page->productRows().constFirst().toMap().value(s("folded")).toBool());
        // In the product itself the flag runs the same way as folded: display is false once the
        // row is unfolded, and true while it is folded.
        QVERIFY(!page->iProducts().constFirst().display);
        // Only the folded row changes in the list model.
        QCOMPARE(page->productModel()->rowCount(), page->productRows().size());
        QVERIFY(!page->productModel()->get(0).toMap().value(s("folded")).toBool());
        // One changed row and no reset: a reset would make a view rebuild its whole list when a
        // single card is opened.
        QCOMPARE(changedRows.size(), 1);
        QCOMPARE(resets.size(), 0);
    }

    // Page 1's rows are a list model changed in place: a tick changes its row, and so does the
    // registration that clears the ticks.
    void newProductsFollowInPlace()
    {
        auto page = open();
        InventoryRowModel *rows = page->newProductModel();
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows->rowCount(), page->newProductRows().size());
        QCOMPARE(rows->rowCount(), 2);
        QSignalSpy changedRows(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        // Ticks Цуйван, the second of the two new products, and only its row may change.
        page->toggleNew(1);
        QVERIFY(rows->get(1).toMap().value(s("checked")).toBool());
        QVERIFY(!rows->get(0).toMap().value(s("checked")).toBool());
        QCOMPARE(changedRows.size(), 1);
        // Something is chosen already, so this press registers Цуйван instead of choosing all.
        QVERIFY(await(page->pressButtonTask()));
        QCOMPARE(sent(s("products")).size(), 1);
        // Compared with the page's own rows instead of with the earlier count of 2, because a
        // registered product leaves the list of new ones.
        QCOMPARE(rows->rowCount(), page->newProductRows().size());
        QVERIFY(!rows->get(1).toMap().value(s("checked")).toBool());
        QCOMPARE(changedRows.size(), 2);
        QCOMPARE(resets.size(), 0);
    }

    void deleteAsksFirstAndDeletesTheRowUsed()
    {
        inventory->collection(s("products")) = QJsonArray{card("P1", "Бууз", "1001"), card("P2", "Хуушуур", "1002"),
                                                          card("P3", "Цуйван", "1003")};
        auto page = open();
        // All three codes of the menu are registered here, so nothing is new until a card is
        // deleted.
        QCOMPARE(page->newProductCount(), 0);
        // The search narrows the list: its first row is the third card.
        page->setSearchText(s("цуй"));
        // Asking to delete also takes the focus away from the search field, which the page is told
        // through this signal.
        QSignalSpy focus(page.get(), &ProductsPageModel::searchFocusCleared);

        // The answer has to be in place before the task runs, since the question is asked and
        // answered inside it.
        dialogs->yesNoAnswers = {DialogAnswer::no};
        QVERIFY(await(page->deleteProductTask(0)));
        QCOMPARE(dialogs->questions, QStringList{Lang::get(s("inventory_sure_to_delete"))});
        QCOMPARE(focus.size(), 1);
        // After "no" the question has been asked once and nothing has been sent, so the card is
        // still in the list.
        QVERIFY(sent(s("product")).isEmpty());
        QCOMPARE(page->iProducts().size(), 3);

        dialogs->yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(page->deleteProductTask(0)));
        const auto deleted = sent(s("product"));
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).method, QByteArray("DELETE"));
        // Row 0 of the filtered list has to be turned into the card it shows, P3. Using the index
        // on the full list would delete P1.
        QCOMPARE(deleted.at(0).rawQuery, s("&productId=P3"));
        QCOMPARE(page->iProducts().size(), 2);
        // The search is still set, and the only card it matched is gone.
        QVERIFY(page->productRows().isEmpty());
        // Its code is free again: the menu product is offered on page 1.
        QCOMPARE(page->newProductCount(), 1);
        QCOMPARE(titles(page->newProductRows()), QStringList{s("Цуйван")});
    }

    void refusedDeleteKeepsTheProduct()
    {
        auto page = open();
        // The refusal is scripted after open and for DELETE alone, so the load before it is
        // untouched.
        inventory->script("DELETE", s("product"), FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй.")));
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(page->deleteProductTask(0)));
        QCOMPARE(sent(s("product")).size(), 1);
        // The service's own message is shown as an error, and the card stays because it is removed
        // only once the service agrees.
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QCOMPARE(Loading::instance()->text(), s("Бүтээгдэхүүн олдсонгүй."));
        QCOMPARE(page->iProducts().size(), 1);
    }

    void costAdjustmentOverPickedDays()
    {
        // A purchase of beef in the period: the line's price becomes the mean price it was
        // bought at (18000 and 20000).
        QJsonObject purchase = inventory->collection(s("invoices")).at(0).toObject();
        // The copy gets its own oid and a date inside the days picked below, so it stands beside
        // the fixture's invoice as a second purchase.
        purchase.insert(s("oid"), s("IV2"));
        purchase.insert(s("date"), s("2024-05-06T08:00:00.000Z"));
        purchase.insert(s("items"), QJsonArray{QJsonObject{{s("materialId"), s("MT1")}, {s("price"), 20000}, {s("qty"), 5}}});
        inventory->collection(s("invoices")).append(purchase);
        auto page = open();

        QVariantMap asked;
        const auto connection = connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                                        [&asked](int id, const QString &, const QVariantMap &properties, bool) {
                                            // The calendar; the loading overlay opens after it.
                                            if (!properties.contains(s("buttonTitle")))
                                                return;
                                            asked = properties;
                                            // The answer is queued so that it arrives after the
                                            // signal that opened the calendar has returned, not
                                            // from within it. A period is two days joined by three
                                            // dashes.
                                            QMetaObject::invokeMethod(OverlayBridge::instance(), [id] {
                                                OverlayBridge::instance()->answer(id, s("2024-05-01---2024-05-07"));
                                            }, Qt::QueuedConnection);
                                        });
        QVERIFY(await(page->adjustCostTask()));
        // The callback writes to a local variable, so it is disconnected as soon as the task is
        // over.
        disconnect(connection);
        QCOMPARE(asked.value(s("buttonTitle")).toString(), s("Өртөг тааруулах"));
        // The calendar opens with no period chosen beforehand.
        QCOMPARE(asked.value(s("startDate")).toString(), QString());
        QCOMPARE(asked.value(s("endDate")).toString(), QString());

        const auto adjusted = sent(s("productMaterial/price"));
        QCOMPARE(adjusted.size(), 1);
        QCOMPARE(adjusted.at(0).method, QByteArray("PUT"));
        QVERIFY(adjusted.at(0).rawQuery.startsWith(s("&masterId=IM1&branchId=&startDate=")));
        // The period covers both picked days entirely, from the first millisecond of the first to
        // the last millisecond of the last.
        QCOMPARE(adjusted.at(0).queryValue(s("startDate")), s("2024-05-01 00:00:00.000"));
        QCOMPARE(adjusted.at(0).queryValue(s("endDate")), s("2024-05-07 23:59:59.999"));
        QVERIFY(adjusted.at(0).body.isEmpty());
        // Everything is loaded again and shows the new cost.
        QCOMPARE(main->requestsTo(s("products")).size(), 2);
        QCOMPARE(sent(s("master/products")).size(), 2);
        QCOMPARE(sent(s("materials")).size(), 2);
        // The mean of 18000 and 20000 is 19000, and 0.08 of that is 1520; before the adjustment
        // this card cost 1440.
        QCOMPARE(page->productRows().constFirst().toMap().value(s("title")).toString(), s("Бууз(") + money(1520) + s(")"));
    }

    void costAdjustmentDismissedOrRefused()
    {
        auto page = open();
        // Every overlay is answered with empty text, which is how a calendar closed without a
        // choice is reported.
        const auto connection = connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                                        [](int id, const QString &, const QVariantMap &, bool) {
                                            QMetaObject::invokeMethod(OverlayBridge::instance(), [id] {
                                                OverlayBridge::instance()->answer(id, QString());
                                            }, Qt::QueuedConnection);
                                        });
        QVERIFY(await(page->adjustCostTask()));
        disconnect(connection);
        // Without a period the task ends quietly and sends nothing.
        QVERIFY(sent(s("productMaterial/price")).isEmpty());

        inventory->script("PUT", s("productMaterial/price"), FakeReply::failure(s("Хугацаа буруу байна.")));
        // Goes past the calendar and passes the days directly, the later one first.
        QVERIFY(await(page->sendCostAdjustment(QDate(2024, 5, 7), QDate(2024, 5, 1))));
        const auto adjusted = sent(s("productMaterial/price"));
        QCOMPARE(adjusted.size(), 1);
        // Days picked backwards still go out first to last.
        QCOMPARE(adjusted.at(0).queryValue(s("startDate")), s("2024-05-01 00:00:00.000"));
        QCOMPARE(Loading::instance()->type(), LoadingType::error);
        QCOMPARE(Loading::instance()->text(), s("Хугацаа буруу байна."));
        // Still only the read from open: neither a dismissed calendar nor a refused adjustment
        // loads the cards again.
        QCOMPARE(sent(s("master/products")).size(), 1);
    }

    void rereadReplacesTheProduct()
    {
        inventory->collection(s("products")) = QJsonArray{card("P1", "Бууз", "1001"), card("P2", "Хуушуур", "1002")};
        auto page = open();
        // Unfolds the card first, so that the check of display further down shows the re-read
        // folding it again.
        page->setFolded(1, false);
        // The card was edited meanwhile.
        QJsonArray &stored = inventory->collection(s("products"));
        // Changes only what the service has stored. The page keeps its old copy without lines
        // until it asks for the product again.
        stored.replace(1, card("P2", "Хуушуур", "1002", QJsonArray{cardLine("L9", "MT1", 1.0, 0.1, 18000)}));

        QVERIFY(await(page->rereadProduct(s("P2"))));
        const auto asked = sent(s("productMaterial"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).method, QByteArray("GET"));
        QCOMPARE(asked.at(0).rawQuery, s("&productId=P2"));
        // The product is replaced at its own position: P2 is still second and P1 still first.
        QCOMPARE(page->iProducts().at(1).productMaterials.size(), 1);
        QVERIFY(page->iProducts().at(1).display);
        // A quantity of 0.1 at 18000 makes 1800, and having a line now also changes the button's
        // label.
        QCOMPARE(page->productRows().at(1).toMap().value(s("title")).toString(), s("Хуушуур(") + money(1800) + s(")"));
        QCOMPARE(page->productRows().at(1).toMap().value(s("editLabel")).toString(), s("Шинэчлэх"));
        QCOMPARE(page->iProducts().at(0).oid, s("P1"));
    }

    // The picker's answer must not matter: the product is read again whether it closes with lines
    // or with nothing.
    void editOpensThePickerThenRereads_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("closed with its lines") << s("lines");
        QTest::newRow("closed without") << QString();
    }

    void editOpensThePickerThenRereads()
    {
        QFETCH(QString, answer);
        inventory->collection(s("products")) =
            QJsonArray{card("P1", "Бууз", "1001", QJsonArray{cardLine("PM1", "MT1", 1.0, 0.08, 18000)}), card("P2", "Хуушуур", "1002")};
        auto page = open();
        // Row 0 of the filtered list is now P2, which is second in the full list, so an index used
        // on the wrong list would open P1.
        page->setSearchText(s("хуу"));
        QString kind;
        bool dismissible = true;
        QPointer<MaterialsModel> picker;
        int pickerId = -1;
        const auto connection = connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                                        [&](int id, const QString &opened, const QVariantMap &properties, bool barrier) {
                                            // Only the first overlay is the picker. Later requests
                                            // are ignored so that they cannot replace its id and
                                            // model.
                                            if (pickerId >= 0)
                                                return;
                                            pickerId = id;
                                            kind = opened;
                                            dismissible = barrier;
                                            picker = qobject_cast<MaterialsModel *>(properties.value(s("model")).value<QObject *>());
                                        });
        bool ended = false;
        // The task waits for the picker to close, and the test itself closes it further down, so
        // awaiting the task here would never return.
        Lifetime::deliver(page->editProductTask(0), this, [&ended] { ended = true; });
        QTRY_VERIFY(pickerId >= 0);
        disconnect(connection);
        // The technology card's picker on the row's product, closed only by its own controls.
        QCOMPARE(kind, materialsPickerDialog().toString());
        QVERIFY(!dismissible);
        QVERIFY(picker);
        QCOMPARE(picker->use(), MaterialsModel::Use::technologyCard);
        QCOMPARE(picker->masterId(), FakeInventoryService::fixtureMasterId);
        // The picker gets the materials the page has already loaded.
        QCOMPARE(picker->materials().size(), page->materials().size());
        // The product is not read again while the picker is open, because its lines may still
        // change.
        QVERIFY(sent(s("productMaterial")).isEmpty());

        // Meanwhile the picker stored a line; once it closes, the product is read again.
        QJsonArray &stored = inventory->collection(s("products"));
        stored.replace(1, card("P2", "Хуушуур", "1002", QJsonArray{cardLine("L9", "MT1", 1.0, 0.1, 18000)}));
        // Closing the picker lets the task go on to its re-read. The stored card has to be changed
        // before this, or the old one would be read.
        OverlayBridge::instance()->answer(pickerId, answer);
        QTRY_VERIFY(ended);
        const auto asked = sent(s("productMaterial"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).rawQuery, s("&productId=P2"));
        QCOMPARE(page->productRows().constFirst().toMap().value(s("title")).toString(), s("Хуушуур(") + money(1800) + s(")"));
        // P1 comes first in the full list and keeps its single line: only the edited product was
        // replaced.
        QCOMPARE(page->iProducts().constFirst().productMaterials.size(), 1);
    }

    // Three ways for the re-read to fail: the service refuses, it sends a product that lacks the
    // fields needed to read it, or it sends a list where a single product is expected.
    void failedRereadKeepsTheOldLines_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("refused") << FakeReply::failure(s("Бүтээгдэхүүн олдсонгүй."));
        QTest::newRow("unreadable") << FakeReply::envelope(QJsonObject{{s("oid"), s("P1")}});
        QTest::newRow("not an object") << FakeReply::envelope(QJsonArray{});
    }

    void failedRereadKeepsTheOldLines()
    {
        QFETCH(FakeReply, reply);
        auto page = open();
        inventory->script("GET", s("productMaterial"), reply);
        // The task finishes normally even when the read fails, so the failure shows only in what
        // the page keeps.
        QVERIFY(await(page->rereadProduct(s("P1"))));
        QCOMPARE(sent(s("productMaterial")).size(), 1);
        QCOMPARE(page->iProducts().size(), 1);
        QCOMPARE(page->iProducts().constFirst().productMaterials.size(), 1);
        // The old line of 0.08 at 18000 still makes 1440, so a failed read neither empties the
        // card nor changes its cost.
        QCOMPARE(page->productRows().constFirst().toMap().value(s("title")).toString(), s("Бууз(") + money(1440) + s(")"));
    }

    // Checks the demo data itself, without a page: a demo card whose code is not in the demo menu
    // would belong to no product.
    void demoCardsBelongToTheDemoMenu()
    {
        FakeMainService menu;
        QVERIFY(menu.start() > 0);
        DemoMenu::seed(menu);
        QSet<QString> codes;
        for (const QJsonValue &p : DemoMenu::products(menu))
            codes.insert(p.toObject().value(s("code")).toString());
        // This service is never started; only the collections it holds in memory are filled and
        // read.
        FakeInventoryService demo;
        demo.installFixtures();
        DemoTechCards::install(demo);
        const QJsonArray cards = demo.collection(s("products"));
        QVERIFY(cards.size() >= 3);
        QSet<QString> registered;
        bool withoutLines = false;
        for (const QJsonValue &c : cards) {
            const QString code = c.toObject().value(s("code")).toString();
            QVERIFY2(codes.contains(code), qPrintable(code));
            registered.insert(code);
            // Becomes true at the first card without lines and stays true, so the demo has at
            // least one product whose recipe is still to be added.
            withoutLines = withoutLines || c.toObject().value(s("productMaterials")).toArray().isEmpty();
            // Each demo card must also be readable by the application's own parser.
            QVERIFY(IProduct::fromJson(c.toObject()).has_value());
        }
        QVERIFY(withoutLines);
        // Some menu products are still to register.
        QVERIFY(codes.size() > registered.size());
    }
};

// No window is needed: dialogs are recorded and overlays are answered in code, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestTechCards)
#include "tst_techCards.moc"
