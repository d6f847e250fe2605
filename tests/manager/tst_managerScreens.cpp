#include "customNotification.h"
#include "managerScreens.h"
#include "navigator.h"
#include "shellScreens.h"
#include "testSupport.h"
#include "vurnPlugins.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <memory>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Opens the page of a route the way the application's navigator does: the route's page,
// created with the arguments as its initial properties.
class PageNavigator final : public Navigator
{
public:
    explicit PageNavigator(QQmlEngine &engine) : m_engine(engine) { Navigator::install(this); }
    ~PageNavigator() override { Navigator::install(nullptr); }

    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        QQmlComponent component(&m_engine, ManagerScreens::forRoute(route));
        page.reset(component.createWithInitialProperties(arguments));
        error = component.errorString();
    }

    std::unique_ptr<QObject> page;
    QString error;

private:
    QQmlEngine &m_engine;
};
} // namespace

class TestManagerScreens : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void initTestCase() { TestSupport::isolate(); }

    void routesFindTheirPages()
    {
        QCOMPARE(ManagerScreens::forRoute(Routes::managerWidget), ManagerScreens::managerWidget());
        QCOMPARE(ManagerScreens::forRoute(Routes::managerMemberSaleDetail), ManagerScreens::managerMemberSaleDetail());
        // The ordering menu the table-service board pushes on its own stack, found by the ordering
        // area's route, in C++ and through the QML singleton.
        const QUrl menu(s("qrc:/Vurn/Ordering/qml/MenuWidget.qml"));
        QCOMPARE(ManagerScreens::stackPage(ManagerScreens::Route::menuWidget), menu);
        QCOMPARE(ManagerPages().page(ManagerPages().menuWidget()), menu);
        QCOMPARE(ShellScreens::pageOf(ManagerScreens::Route::menuWidget), menu);
        // The kitchen's order lists, the devices area's, which the home opens on the root stack.
        QCOMPARE(ShellScreens::pageOf(ManagerScreens::Route::allChefOrders), QUrl(s("qrc:/Vurn/Devices/qml/AllChefOrders.qml")));
        QCOMPARE(ManagerScreens::stackPage(Routes::managerVipSales), ManagerScreens::forRoute(Routes::managerVipSales));
        QVERIFY(ManagerScreens::stackPage(s("Elsewhere")).isEmpty());
        QCOMPARE(ManagerScreens::forRoute(Routes::managerVipSales), QUrl(s("qrc:/Vurn/Manager/qml/ManagerVipSales.qml")));
        QVERIFY(ManagerScreens::forRoute(s("Elsewhere")).isEmpty());
    }

    // The home is the manager's page over its model; until its branch loads it shows no rows.
    void homePageLoads()
    {
        QQmlEngine engine;
        engine.addImportPath(s("qrc:/"));
        QQmlComponent component(&engine, ManagerScreens::managerWidget());
        std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));
        QCOMPARE(page->objectName(), s("managerWidget"));
        QObject *model = page->property("model").value<QObject *>();
        QVERIFY(model);
        auto *rows = model->property("rows").value<QAbstractItemModel *>();
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 0);
    }

    // Every page of this area that the home opens loads. (The staff and sale-plan pages are other
    // areas', found by the shell.)
    void homeRoutesLoad_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pageName");
        using namespace ManagerScreens;
        QTest::newRow("menu") << Route::products << s("managerProducts");
        QTest::newRow("sold") << Route::saleProducts << s("managerSaleProducts");
        QTest::newRow("revenue") << Route::salePayments << s("managerSalePayments");
        QTest::newRow("history") << Route::memberSales << QString();
    }

    void homeRoutesLoad()
    {
        QFETCH(QString, route);
        QFETCH(QString, pageName);
        QQmlEngine engine;
        engine.addImportPath(s("qrc:/"));
        PageNavigator navigator(engine);
        navigator.open(route, {}, Navigator::Transition::immediate);
        QVERIFY2(navigator.page, qPrintable(navigator.error));
        if (!pageName.isEmpty())
            QCOMPARE(navigator.page->objectName(), pageName);
    }

    void notificationOpensTheOrderDetail()
    {
        QQmlEngine engine;
        engine.addImportPath(s("qrc:/"));
        PageNavigator navigator(engine);
        CustomNotification n;
        n.type = NotificationType::order;
        n.route = s("S1004");
        QVERIFY(n.goRoute());
        QVERIFY2(navigator.page, qPrintable(navigator.error));
        QCOMPARE(navigator.page->objectName(), s("managerMemberSaleDetail"));
        QCOMPARE(navigator.page->property("saleId").toString(), s("S1004"));
        // The detail loads that order.
        QObject *model = navigator.page->property("model").value<QObject *>();
        QVERIFY(model);
        QCOMPARE(model->property("saleId").toString(), s("S1004"));
    }

    void detailNeedsItsOrderId()
    {
        QQmlEngine engine;
        engine.addImportPath(s("qrc:/"));
        QQmlComponent component(&engine, ManagerScreens::managerMemberSaleDetail());
        std::unique_ptr<QObject> page(component.create());
        QVERIFY(!page);
        QVERIFY2(component.errorString().contains(s("saleId")), qPrintable(component.errorString()));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestManagerScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_managerScreens.moc"
