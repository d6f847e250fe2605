#include "dataProvider.h"
#include "demoMenu.h"
#include "demoCatalogue.h"
#include "fakeMainService.h"
#include "productOrderModel.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList ids(const QList<Product> &products)
{
    QStringList out;
    for (const Product &p : products)
        out << p.id;
    return out;
}

// The product updates as the service received them: "<id>=<order>".
QStringList updates(FakeMainService &service)
{
    QStringList out;
    for (const RecordedRequest &r : service.requestsTo(s("product"))) {
        if (r.method != "PUT")
            continue;
        const QJsonObject body = r.json().toObject();
        out << body.value(s("id")).toString() + s("=") + QString::number(body.value(s("order")).toInteger());
    }
    return out;
}
} // namespace

// The product order of a branch against the demo menu: what a rearrangement sends, one batch at
// a time with a newer one taking over, what a refusal shows, and which list the screen shows.
class TestProductOrder : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

    // The soups alone (no categories): A, B and C in places 0, 1 and 2.
    void onlySoups()
    {
        QJsonArray kept;
        for (const QJsonValue &v : service->collection(s("menu.products"))) {
            QJsonObject p = v.toObject();
            const QString id = p.value(s("id")).toString();
            const int at = QStringList{s("P-BANSH"), s("P-GURIL"), s("P-VEG")}.indexOf(id);
            if (at < 0)
                continue;
            p.insert(s("order"), at);
            kept.append(p);
        }
        service->collection(s("menu.products")) = kept;
    }

    // Loads the model's menu and waits until the load has ended.
    static bool reload(ProductOrderModel &model)
    {
        model.refresh();
        return model.busy() && QTest::qWaitFor([&model] { return !model.busy(); }, 5000);
    }

    // A model on the branch's menu with the soups listed.
    std::unique_ptr<ProductOrderModel> soupsModel()
    {
        auto model = std::make_unique<ProductOrderModel>();
        model->setBranchId(s("B1"));
        if (!reload(*model) || model->groups().isEmpty())
            return nullptr;
        model->tapGroup(s("G-SOUP"));
        return model;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
        onlySoups();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    void cleanup() { dialogs.reset(); }

    void aRearrangementSendsEachMovedProductInListOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("the first below the last")
            << 0 << 3 << QStringList{s("P-GURIL"), s("P-VEG"), s("P-BANSH")}
            << QStringList{s("P-GURIL=0"), s("P-VEG=1"), s("P-BANSH=2")};
        QTest::newRow("the first below the second")
            << 0 << 2 << QStringList{s("P-GURIL"), s("P-BANSH"), s("P-VEG")} << QStringList{s("P-GURIL=0"), s("P-BANSH=1")};
        QTest::newRow("the last to the top")
            << 2 << 0 << QStringList{s("P-VEG"), s("P-BANSH"), s("P-GURIL")}
            << QStringList{s("P-VEG=0"), s("P-BANSH=1"), s("P-GURIL=2")};
        QTest::newRow("dropped where it stood: nothing")
            << 1 << 2 << QStringList{s("P-BANSH"), s("P-GURIL"), s("P-VEG")} << QStringList{};
    }

    void aRearrangementSendsEachMovedProductInListOrder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, sent);
        auto model = soupsModel();
        QVERIFY(model);
        QCOMPARE(model->listKey(), s("G-SOUP"));
        QCOMPARE(ids(model->productList()), (QStringList{s("P-BANSH"), s("P-GURIL"), s("P-VEG")}));
        // The rows follow the move in place: the list is never reset.
        ProductOrderRowsModel *rows = model->productsModel();
        QVERIFY(rows);
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        model->move(from, to);
        QCOMPARE(ids(model->productList()), shown);
        QCOMPARE(rows->count(), int(shown.size()));
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(rows->data(rows->index(i), Qt::UserRole + 1).toString(), shown.at(i));
        QCOMPARE(resets.size(), 0);
        for (int i = 0; i < model->productList().size(); ++i)
            QCOMPARE(model->productList().at(i).order, qint64(i));
        QVERIFY(await(model->idle()));
        QCOMPARE(updates(*service), sent);
        for (const RecordedRequest &r : service->requestsTo(s("product"))) {
            QCOMPARE(r.queryValue(s("field")), s("order"));
            QVERIFY(r.json().toObject().contains(s("name")));
        }
        // The service now answers the menu in the new order.
        QVERIFY(await(DataProvider::instance()->reqMenu(s("B1"))));
        QCOMPARE(ids(DataProvider::instance()->menu().products), shown);
    }

    void aNewerRearrangementSupersedesTheBatchOnItsWay()
    {
        auto model = soupsModel();
        QVERIFY(model);
        // Every update takes a while, so the second drop comes while the first batch sends.
        service->on("PUT", s("product"), [](const RecordedRequest &r) {
            FakeReply reply = FakeReply::envelope(r.json().toObject());
            reply.delayMs = 150;
            return reply;
        });
        model->move(0, 3); // B, C, A
        QTRY_COMPARE(service->requestsTo(s("product")).size(), 1);
        model->move(0, 3); // C, A, B
        QVERIFY(await(model->idle()));
        QCOMPARE(ids(model->productList()), (QStringList{s("P-VEG"), s("P-BANSH"), s("P-GURIL")}));
        // The first batch ends after its update in flight; the newer one sends the rest.
        QCOMPARE(updates(*service), (QStringList{s("P-GURIL=0"), s("P-VEG=0"), s("P-BANSH=1"), s("P-GURIL=2")}));
        QVERIFY(!model->saving());
    }

    void aRefusedUpdateEndsItsBatchAndIsTold()
    {
        auto model = soupsModel();
        QVERIFY(model);
        service->script("PUT", s("product"), FakeReply::failure(s("Эрэмбэ хадгалагдсангүй")));
        model->move(0, 3);
        QVERIFY(await(model->idle()));
        QCOMPARE(service->requestsTo(s("product")).size(), 1);
        QTRY_COMPARE(dialogs->infos, QStringList{s("Эрэмбэ хадгалагдсангүй")});
        QCOMPARE(model->error(), s("Эрэмбэ хадгалагдсангүй"));
        // The order stays on screen; the next drop sends what the service does not hold.
        QCOMPARE(ids(model->productList()), (QStringList{s("P-GURIL"), s("P-VEG"), s("P-BANSH")}));
    }

    void aRowTapLeavesTheCartAlone()
    {
        auto model = soupsModel();
        QVERIFY(model);
        model->tapProduct(0);
        model->tapProduct(2);
        QVERIFY(DataProvider::instance()->memberSaleItems().isEmpty());
    }

    void aReloadKeepsTheList()
    {
        DemoMenu::seed(*service);
        ProductOrderModel model;
        model.setBranchId(s("B1"));
        QVERIFY(reload(model));
        QCOMPARE(model.listKey(), s("K-MN"));
        const QStringList menuOrder = ids(model.productList());
        model.move(0, 2);
        QVERIFY(await(model.idle()));
        const QStringList shown = ids(model.productList());
        QVERIFY(shown != menuOrder);
        // The service forgets the new order (another device changed it); the shown list stays.
        DemoMenu::seed(*service);
        QVERIFY(reload(model));
        QCOMPARE(model.listKey(), s("K-MN"));
        QCOMPARE(ids(model.productList()), shown);
    }

    void categoriesListTheirProducts()
    {
        // The whole demo menu: the food group has two categories.
        DemoMenu::seed(*service);
        ProductOrderModel model;
        model.setBranchId(s("B1"));
        QVERIFY(reload(model));
        QCOMPARE(model.categories().size(), 2);
        QCOMPARE(model.listKey(), s("K-MN"));
        const QStringList menuOrder = ids(model.productList());
        QVERIFY(menuOrder.size() >= 2);
        model.move(0, 2);
        QVERIFY(await(model.idle()));
        QCOMPARE(ids(model.productList()).first(), menuOrder.at(1));
        // The listed category tapped again shows the menu's order afresh.
        model.tapCategory(s("K-MN"));
        QCOMPARE(ids(model.productList()), menuOrder);
        model.tapCategory(s("K-EU"));
        QCOMPARE(model.listKey(), s("K-EU"));
        model.tapGroup(s("G-SOUP"));
        QVERIFY(model.categories().isEmpty());
        QCOMPARE(model.listKey(), s("G-SOUP"));
    }

    void aFailedLoadIsToldAndCloses()
    {
        service->script("GET", s("branch/menu"), FakeReply::failure(s("Салбар олдсонгүй")));
        ProductOrderModel model;
        model.setBranchId(s("B1"));
        QSignalSpy closing(&model, &ProductOrderModel::closeRequested);
        QVERIFY(reload(model));
        QTRY_COMPARE(dialogs->infos, QStringList{s("Салбар олдсонгүй")});
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(closing.first().at(0).toString(), QString());
        QVERIFY(model.productList().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProductOrder)
#include "tst_productOrder.moc"
