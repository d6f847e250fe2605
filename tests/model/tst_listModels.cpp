/*
 * Checks that GadgetListModel reports a new list of records as inserted, removed and changed rows
 * and not as a reset, and that DataProvider announces its changes per property. The first test
 * drives a model directly, the second goes through DataProvider::setNotifications, and the last
 * one reads the shared provider from QML bindings. RowSpies and QAbstractItemModelTester are
 * attached before the first change, since they see only what happens afterwards. Spy counts add up
 * over a test, so later expectations include the earlier steps.
 */
#include "fixedClock.h"
#include "dataProvider.h"
#include "gadgetListModel.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The lists of the shared state as QML reads them: list models whose rows change one by one and
// that pass Qt's model checks while they are filled, changed and cleared; and one change signal
// per property of the state.
namespace {
// The literals hold Cyrillic text in UTF-8, which a Latin-1 conversion would garble.
QString s(const char *text) { return QString::fromUtf8(text); }

Product product(const char *id, double price)
{
    Product p;
    p.id = s(id);
    p.name = s("Бүтээгдэхүүн ") + s(id);
    p.price = price;
    return p;
}

CustomNotification notification(const char *id, const char *name)
{
    CustomNotification n;
    n.id = s(id);
    n.name = s(name);
    return n;
}

Master master(const char *id)
{
    Master m;
    m.id = s(id);
    m.name = s("Ресторан ") + s(id);
    return m;
}

QVariant roleValue(const QAbstractItemModel &model, int row, const char *name)
{
    // The explicit -1 marks an unknown role name. Without it QHash::key() would return 0, which is
    // Qt::DisplayRole, and a misspelled name would quietly query that role.
    const int role = model.roleNames().key(name, -1);
    return role < 0 ? QVariant() : model.data(model.index(row, 0), role);
}

// The spies of a model's row signals.
struct RowSpies
{
    explicit RowSpies(QAbstractItemModel *model)
        : inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , changed(model, &QAbstractItemModel::dataChanged)
        , reset(model, &QAbstractItemModel::modelReset)
    {
    }
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy changed;
    QSignalSpy reset;
};
} // namespace

class TestListModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // qmlReadsTheLists fills the shared instance, and a failed check there would skip its own
    // clean-up at the end. QtTest calls this function after a failed test as well.
    void cleanup() { DataProvider::instance()->clear(); }

    void recordsModel()
    {
        GadgetListModel model(Product::staticMetaObject);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RowSpies spies(&model);

        model.setRecords(QList<Product>{product("P1", 1000), product("P2", 2500)});
        QCOMPARE(model.count(), 2);
        // Both rows arrive in one range, so two new products give a single signal.
        QCOMPARE(spies.inserted.size(), 1);
        QCOMPARE(roleValue(model, 0, "id").toString(), s("P1"));
        QCOMPARE(roleValue(model, 1, "price").toDouble(), 2500.0);
        QCOMPARE(roleValue(model, 1, "record").value<Product>().id, s("P2"));
        QCOMPARE(model.get(1).value<Product>().name, s("Бүтээгдэхүүн P2"));
        // An index past the end or below zero gives an invalid QVariant.
        QVERIFY(!model.get(2).isValid());
        QVERIFY(!model.get(-1).isValid());

        // A price changes and a product is added: that row changes and one is inserted.
        model.setRecords(QList<Product>{product("P1", 1000), product("P2", 3000), product("P3", 10)});
        QCOMPARE(spies.inserted.size(), 2);
        QCOMPARE(roleValue(model, 1, "price").toDouble(), 3000.0);
        QVERIFY(spies.changed.size() >= 1);
        // P2 sits in row 1 and P3 is inserted as row 2, so a change reported for a row above 1
        // would mean that the new row was also announced as changed. std::as_const keeps the loop
        // from detaching the list.
        for (const QList<QVariant> &signal : std::as_const(spies.changed))
            QVERIFY(signal.at(0).value<QModelIndex>().row() <= 1);

        model.setRecords(QList<Product>{product("P3", 10)});
        // P1 and P2 are neighbours, so they leave in one range with one signal, and P3 moves up to
        // row 0.
        QCOMPARE(spies.removed.size(), 1);
        QCOMPARE(roleValue(model, 0, "id").toString(), s("P3"));

        model.setRecords(QList<Product>{});
        QCOMPARE(model.count(), 0);
        // This covers the whole test, clearing included. A reset would make a QML view rebuild its
        // delegates instead of moving the affected ones.
        QCOMPARE(spies.reset.size(), 0);
    }

    // Notifications compare field by field: an unchanged row sends nothing.
    void notificationsOfTheProvider()
    {
        FixedClock clock(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
        DataProvider dp(nullptr);
        GadgetListModel *model = dp.notificationModel();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RowSpies spies(model);
        QSignalSpy notifications(&dp, &DataProvider::notificationsChanged);
        QSignalSpy member(&dp, &DataProvider::memberChanged);
        QSignalSpy all(&dp, &DataProvider::changed);

        dp.setNotifications({notification("N1", "Нэг"), notification("N2", "Хоёр")});
        QCOMPARE(notifications.size(), 1);
        QCOMPARE(all.size(), 1);
        QCOMPARE(member.size(), 0);
        QCOMPARE(model->count(), 2);
        QCOMPARE(roleValue(*model, 1, "name").toString(), s("Хоёр"));

        CustomNotification read = notification("N2", "Хоёр");
        read.isRead = true;
        dp.setNotifications({notification("N1", "Нэг"), read, notification("N3", "Гурав")});
        // N1 is equal to its old record, N2 differs only in isRead and N3 is new, so just row 1
        // may be reported as changed.
        QCOMPARE(spies.changed.size(), 1);
        QCOMPARE(spies.changed.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(spies.inserted.size(), 2);
        QCOMPARE(roleValue(*model, 1, "isRead").toBool(), true);

        dp.setNotifications({});
        QCOMPARE(model->count(), 0);
        QCOMPARE(spies.reset.size(), 0);
    }

    // Each property has its own signal; an operation emits only the signals of what it changed.
    void signalPerProperty_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");

        // isMyMasterChanged appears for the member and for the masters, so a change of either one
        // has to announce it.
        QTest::newRow("member") << s("member") << QStringList{s("memberChanged"), s("isMyMasterChanged")};
        QTest::newRow("masters") << s("masters") << QStringList{s("mastersChanged"), s("isMyMasterChanged")};
        QTest::newRow("banner index") << s("bannerIndex") << QStringList{s("bannerIndexChanged")};
        // The test passes an empty list to a new provider here, and one signal is still expected.
        QTest::newRow("helps") << s("helps") << QStringList{s("helpsChanged")};
        QTest::newRow("public masters") << s("publicMasters") << QStringList{s("publicMastersChanged")};
        QTest::newRow("new sale") << s("initSale") << QStringList{s("memberSaleChanged"), s("memberSaleItemsChanged")};
        QTest::newRow("sale id") << s("saleId") << QStringList{s("memberSaleChanged")};
    }

    void signalPerProperty()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        DataProvider dp(nullptr);
        // The operation is checked against all these signals, so one that is emitted without being
        // expected fails the row too.
        const QStringList names{s("memberChanged"), s("mastersChanged"), s("isMyMasterChanged"),
                                s("publicMastersChanged"), s("appBannersChanged"), s("bannerIndexChanged"),
                                s("helpsChanged"), s("productsChanged"), s("notificationsChanged"),
                                s("menuChanged"), s("memberSaleChanged"), s("memberSaleItemsChanged")};
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const QString &name : names) {
            // The leading 2 is what the SIGNAL() macro puts before a signature; QSignalSpy needs
            // it when the signal is given as a string.
            const QByteArray signature = "2" + name.toLatin1() + "()";
            spies.push_back(std::make_unique<QSignalSpy>(&dp, signature.constData()));
            // A spy on a misspelled signal would stay at 0 and look like a signal that was
            // correctly not emitted.
            QVERIFY2(spies.back()->isValid(), qPrintable(name));
        }
        QSignalSpy all(&dp, &DataProvider::changed);

        if (operation == s("member"))
            dp.setMember(Member());
        else if (operation == s("masters"))
            dp.setMasters({master("M1")});
        else if (operation == s("bannerIndex"))
            dp.setBannerIndex(1);
        else if (operation == s("helps"))
            dp.setHelps({});
        else if (operation == s("publicMasters"))
            dp.setPublicMasters({});
        else if (operation == s("initSale"))
            dp.initSale();
        else if (operation == s("saleId"))
            dp.setMemberSaleId(s("S1"));

        for (size_t i = 0; i < spies.size(); ++i)
            QVERIFY2(spies.at(i)->size() == (expected.contains(names.at(int(i))) ? 1 : 0), qPrintable(names.at(int(i))));
        // The general signal comes once per operation, even where two property signals are
        // emitted, as for the member.
        QCOMPARE(all.size(), 1);
    }

    // QML reads a list model's count and rows, and follows its changes.
    void qmlReadsTheLists()
    {
        DataProvider *dp = DataProvider::instance();
        dp->setMasters({master("M1"), master("M2")});
        QQmlEngine engine;
        engine.addImportPath(s("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Vurn.Model
            QtObject {
                property int masters: DataProvider.masters.count
                property string second: DataProvider.masters.count > 1 ? DataProvider.masters.get(1).name : ""
            }
        )",
                          QUrl(s("qrc:/listModelsTest.qml")));
        // create() returns null when the QML has an error, and errorString() then says why. The
        // object is declared after the engine and is therefore destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("masters").toInt(), 2);
        QCOMPARE(object->property("second").toString(), s("Ресторан M2"));
        dp->setMasters({master("M3")});
        // No property is set from C++ here: the bindings have to follow the model. With one row
        // left the condition count > 1 is false, so the second name becomes empty and get(1) is
        // not called.
        QCOMPARE(object->property("masters").toInt(), 1);
        QCOMPARE(object->property("second").toString(), QString());
        dp->setMasters({});
    }
};

QTEST_GUILESS_MAIN(TestListModels)
#include "tst_listModels.moc"
