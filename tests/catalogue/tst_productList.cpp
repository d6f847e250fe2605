/*
 * Runs ProductsModel against a fake service that answers with five fixed products, and compares
 * the model's rows with the list DataProvider shares. Before each test or data row, init() resets
 * the state and installs the reply; loaded() then builds a model and returns it once the first
 * load has arrived. From there a test changes the search, the sort or the editor's answer and
 * reads the result from rows(), count() and the shared list. DataProvider is a single instance, so
 * a test that skipped the reset would start with the products of the one before.
 */
#include "dataProvider.h"
#include "fakeMainService.h"
#include "productsModel.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QAbstractItemModelTester>
#include <QtTest>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// A null modified leaves the key out of the object altogether, which is not the same as an empty
// date; P4 is made that way to test where undated products sort.
QJsonObject product(const char *id, const char *name, const char *group, double price, const char *modified)
{
    QJsonObject p{{s("id"), s(id)},       {s("name"), s(name)},     {s("groupName"), s(group)},
                  {s("categoryName"), s("Ерөнхий")}, {s("price"), price}, {s("subTitle"), QString()},
                  {s("note"), QString()}, {s("portion"), QString()}, {s("code"), QString()},
                  {s("isActive"), true},  {s("packageQty"), 0},     {s("packageInQty"), 0},
                  {s("model"), 4},        {s("calories"), 0},       {s("ingreds"), QJsonArray()}};
    if (modified)
        p.insert(s("modified"), s(modified));
    return p;
}

// Names in upper and lower case, Latin and Cyrillic, one product without a date.
QJsonArray catalogue()
{
    // The expected orders below follow from these dates: P2 (5 March), P3 (3 March), P1 (1 March),
    // P5 (1 February), then P4 without one. P5 has "бууз" in its group but not in its name, so a
    // search that also looked at groups would show it. Changing a name, group or date here changes
    // the expected rows of several tests.
    return {product("P1", "apple pie", "Амттан", 12500, "2026-03-01T10:00:00.000Z"),
            product("P2", "БУУЗ", "Үндсэн хоол", 0, "2026-03-05T10:00:00.000Z"),
            product("P3", "Apple juice", "Ундаа", 1500000, "2026-03-03T10:00:00.000Z"),
            product("P4", "Шөл буузтай", "Шөл", 8000, nullptr),
            product("P5", "Цай", "Салат бууз", 2000, "2026-02-01T10:00:00.000Z")};
}

QStringList namesOf(const QList<ProductRowsModel::Row> &rows)
{
    QStringList out;
    for (const ProductRowsModel::Row &row : rows)
        out << row.name;
    return out;
}
} // namespace

// The product list over the shared products: search, sort, the rows and the reload rules.
class TestProductList : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

    // A model of the restaurant M1 whose first load has arrived.
    std::unique_ptr<ProductsModel> loaded(const QString &branchId = QString())
    {
        // The tester is attached before the ids are set, so it also sees the first filling of the
        // rows. The model is its parent and deletes it, so nobody else may.
        auto model = std::make_unique<ProductsModel>();
        // Every row change is checked while the model lives.
        new QAbstractItemModelTester(model->rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     model.get());
        model->setMasterId(s("M1"));
        model->setBranchId(branchId);
        // wait() counts only signals that come while it is waiting, so the reply has to arrive
        // through the event loop and not inside refresh().
        QSignalSpy arrived(DataProvider::instance(), &DataProvider::productsChanged);
        model->refresh();
        // Null means no productsChanged within five seconds. A failing QVERIFY does a plain
        // return, which does not fit a function with a result, so the callers check the pointer
        // themselves.
        if (!arrived.wait(5000))
            return nullptr;
        return model;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        // This is the standing reply. A test that needs another one calls script() afterwards,
        // which takes precedence for the next request.
        service->on("GET", s("products"), [](const RecordedRequest &) { return FakeReply::envelope(catalogue()); });
    }

    void theReloadNamesTheBranch_data()
    {
        QTest::addColumn<QString>("branchId");
        QTest::addColumn<QString>("query");
        // The raw query is compared, so the order of the parameters counts, and an empty branch
        // must still send its key with nothing after it.
        QTest::newRow("the whole restaurant") << QString() << s("masterId=M1&branchId=");
        QTest::newRow("one branch") << s("B2") << s("masterId=M1&branchId=B2");
    }

    void theReloadNamesTheBranch()
    {
        QFETCH(QString, branchId);
        QFETCH(QString, query);
        const auto model = loaded(branchId);
        QVERIFY(model);
        const auto sent = service->requestsTo(s("products"));
        // Exactly one request means that setMasterId() and setBranchId() do not load by
        // themselves; only refresh() does.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().rawQuery, query);
        QCOMPARE(model->count(), 5);
    }

    void theSearchMatchesTheNameOnly_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("nothing typed: every product, newest first, undated last")
            << QString() << QStringList{s("БУУЗ"), s("Apple juice"), s("apple pie"), s("Цай"), s("Шөл буузтай")};
        QTest::newRow("Cyrillic in lower case finds upper and mixed case")
            << s("бууз") << QStringList{s("БУУЗ"), s("Шөл буузтай")};
        // Both matches keep the date order: the juice of 3 March stands before the pie of 1 March.
        QTest::newRow("Latin in upper case") << s("APPLE") << QStringList{s("Apple juice"), s("apple pie")};
        QTest::newRow("spaces are kept") << s(" pie") << QStringList{s("apple pie")};
        QTest::newRow("a word of the group alone finds nothing") << s("салат") << QStringList();
        QTest::newRow("no match") << s("pizza") << QStringList();
    }

    void theSearchMatchesTheNameOnly()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        const auto model = loaded();
        QVERIFY(model);
        model->setSearchText(search);
        QCOMPARE(namesOf(model->rows()), names);
    }

    void theSortOrdersTheSharedList_data()
    {
        // By name, the first letters decide: "A" is 65, "a" is 97, then come Б (U+0411), Ц
        // (U+0426) and Ш (U+0428).
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("newest first") << int(ProductsModel::newestFirst)
                                      << QStringList{s("БУУЗ"), s("Apple juice"), s("apple pie"), s("Цай"), s("Шөл буузтай")};
        // Character codes: upper-case Latin, lower-case Latin, then Cyrillic.
        QTest::newRow("by name") << int(ProductsModel::byName)
                                 << QStringList{s("Apple juice"), s("apple pie"), s("БУУЗ"), s("Цай"), s("Шөл буузтай")};
    }

    void theSortOrdersTheSharedList()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, names);
        const auto model = loaded();
        QVERIFY(model);
        // The spy is made after the first load, so it counts only what setSortChoice() emits. One
        // signal is expected even for newest first, the order the list already has after loading.
        // No refresh() follows, so the new order must come from sorting the products at hand.
        QSignalSpy reload(model.get(), &ProductsModel::reloadRequested);
        model->setSortChoice(choice);
        QCOMPARE(reload.size(), 1);
        QCOMPARE(namesOf(model->rows()), names);
        // The shared list itself is in that order now.
        QStringList shared;
        for (const Product &p : DataProvider::instance()->products())
            shared << p.name;
        QCOMPARE(shared, names);
    }

    void theRowShowsGroupCategoryAndThousands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subTitle");
        QTest::addColumn<QString>("price");
        // The price is divided by 1000 and grouped with commas: 12500 gives 12.5, 1500000 gives
        // 1,500, and zero still shows as "0к" instead of an empty text.
        QTest::newRow("a price of 12500") << s("apple pie") << s("Амттан | Ерөнхий") << s("12.5к");
        QTest::newRow("no price") << s("БУУЗ") << s("Үндсэн хоол | Ерөнхий") << s("0к");
        QTest::newRow("a price of 1500000") << s("Apple juice") << s("Ундаа | Ерөнхий") << s("1,500к");
    }

    void theRowShowsGroupCategoryAndThousands()
    {
        QFETCH(QString, name);
        QFETCH(QString, subTitle);
        QFETCH(QString, price);
        const auto model = loaded();
        QVERIFY(model);
        model->setSearchText(name);
        const QList<ProductRowsModel::Row> rows = model->rows();
        // The search can leave more than one row: "БУУЗ" also finds "Шөл буузтай". The exact name
        // picks the right one, and its index is then used for productAt(), which must count rows
        // the same way as rows().
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).name == name)
                row = i;
        QVERIFY(row >= 0);
        QCOMPARE(rows.at(row).subTitle, subTitle);
        QCOMPARE(rows.at(row).price, price);
        const Product opened = model->productAt(row).value<Product>();
        QCOMPARE(opened.name, name);
    }

    void theEditorsAnswer_data()
    {
        QTest::addColumn<bool>("fromRow");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("sharedLeft");
        QTest::addColumn<int>("rowsLeft");
        QTest::addColumn<bool>("reloads");
        // Without a search the rows are the shared list, so clearing them empties both. Under a
        // search only the found rows go and the five shared products stay. From the add button
        // nothing is cleared, yet a reload is still asked for.
        QTest::newRow("a row refreshed: the shared list empties") << true << QString() << s("refresh") << 0 << 0 << true;
        QTest::newRow("a row refreshed under a search: only the shown copy")
            << true << s("apple") << s("refresh") << 5 << 0 << true;
        QTest::newRow("the add button refreshed") << false << QString() << s("refresh") << 5 << 5 << true;
        QTest::newRow("left another way") << true << QString() << QString() << 5 << 5 << false;
    }

    void theEditorsAnswer()
    {
        QFETCH(bool, fromRow);
        QFETCH(QString, search);
        QFETCH(QString, answer);
        QFETCH(int, sharedLeft);
        QFETCH(int, rowsLeft);
        QFETCH(bool, reloads);
        const auto model = loaded();
        QVERIFY(model);
        model->setSearchText(search);
        // Made after the search is set, so that only signals from editorClosed() are counted.
        QSignalSpy reload(model.get(), &ProductsModel::reloadRequested);
        model->editorClosed(fromRow, answer);
        QCOMPARE(DataProvider::instance()->products().size(), sharedLeft);
        // Two products match "apple", so a search caps the expected rows at 2; with rowsLeft 0 the
        // result is min(0, 2) = 0.
        QCOMPARE(model->count(), search.isEmpty() ? rowsLeft : qMin(rowsLeft, 2));
        QCOMPARE(reload.size(), reloads ? 1 : 0);
        if (!reloads)
            return;
        // The reload brings the rows back.
        QSignalSpy arrived(DataProvider::instance(), &DataProvider::productsChanged);
        // The model only asks for the reload through its signal; the test carries it out. The
        // search text survives it, so two of the five products show again.
        model->refresh();
        QVERIFY(arrived.wait(5000));
        QCOMPARE(DataProvider::instance()->products().size(), 5);
        QCOMPARE(model->count(), search.isEmpty() ? 5 : 2);
    }

    void aFailedReloadKeepsTheRows()
    {
        const auto model = loaded();
        QVERIFY(model);
        service->script("GET", s("products"), FakeReply::failure(s("Алдаа")));
        QSignalSpy arrived(DataProvider::instance(), &DataProvider::productsChanged);
        model->refresh();
        // productsChanged comes after a failed reply too, so a listener can't take the signal as
        // proof of new data.
        QVERIFY(arrived.wait(5000));
        QCOMPARE(model->count(), 5);
    }

    // The search picks among rows made when the list came: a product changed in the shared list
    // afterwards is searched and shown as it is now, and each row opens its own product.
    void theSearchFollowsAChangedProduct()
    {
        const auto model = loaded();
        QVERIFY(model);
        model->setSearchText(s("apple"));
        QCOMPARE(namesOf(model->rows()), (QStringList{s("Apple juice"), s("apple pie")}));
        Product renamed;
        for (const Product &p : DataProvider::instance()->products())
            if (p.id == s("P5"))
                renamed = p;
        // Guards the loop above: had P5 not been found, renamed would still be a default Product
        // and the steps below would test nothing.
        QCOMPARE(renamed.id, s("P5"));
        renamed.name = s("Apple tea");
        DataProvider::instance()->setProduct(renamed);
        // Nothing is called on the model between setProduct() and this line. The former "Цай" now
        // matches, and comes last because its date, 1 February, is the oldest of the three.
        QCOMPARE(namesOf(model->rows()), (QStringList{s("Apple juice"), s("apple pie"), s("Apple tea")}));
        for (int row = 0; row < model->count(); ++row)
            QCOMPARE(model->productAt(row).value<Product>().name, model->rows().at(row).name);
        model->setSearchText(QString());
        // Five and not six: setProduct() replaced the product with the same id instead of adding
        // one.
        QCOMPARE(model->count(), 5);
    }

    void anEmptyCatalogueShowsNoRows()
    {
        // Has to be set before loaded(), which sends the request. An empty list must still emit
        // productsChanged, or loaded() would return null.
        service->script("GET", s("products"), FakeReply::envelope(QJsonArray()));
        const auto model = loaded();
        QVERIFY(model);
        QCOMPARE(model->count(), 0);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc file has to be included after it for
// the program to link.
QTEST_MAIN(TestProductList)
#include "tst_productList.moc"
