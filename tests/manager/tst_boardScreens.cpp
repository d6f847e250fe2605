#include "demoService.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "managerScreens.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 1000,
    .height = 760,
});
} // namespace

// The table-service board, the availability list with its editor and the two day summaries on
// the demo service, as the manager's device shows them.
class TestBoardScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestBoardScreens() : ScreenHarness({.pictures = s("board")}) {}

private:
    std::unique_ptr<DemoService> demo;

    QObject *show(const QString &route, const QVariantMap &arguments = {})
    {
        QUrl url = ManagerScreens::forRoute(route);
        if (url.isEmpty() && route == Routes::managerVipSales)
            url = QUrl(s("qrc:/Vurn/Manager/qml/ManagerVipSales.qml"));
        if (url.isEmpty())
            return nullptr;
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, url), Q_ARG(QVariant, arguments));
        QQuickItem *p = page();
        return p ? p->property("model").value<QObject *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 0;
        demo = std::make_unique<DemoService>();
        QString error;
        QVERIFY2(demo->start(DemoServiceSettings::onFreePorts(s("vurn-board-test-")), &error), qPrintable(error));
        TestSupport::useBaseUrl(demo->service().baseUrl());
        QVERIFY2(open(windowQml, s("tst_boardScreens")), qPrintable(failure()));
    }

    void init()
    {
        TestSupport::freshState();
        TestSupport::useBaseUrl(demo->service().baseUrl());
        Utils::state().setAppMode(AppMode::manager);
    }

    void cleanupTestCase()
    {
        closeWindow();
        demo.reset();
    }

    // The board of the demo branch: today's open tables, two of them picked.
    void board()
    {
        QObject *board = show(Routes::managerVipSales, {{s("branchId"), s("B1")}});
        QVERIFY(board);
        QTRY_VERIFY_WITH_TIMEOUT(board->property("tiles").toList().size() >= 3, 10000);
        QTRY_VERIFY(!board->property("refreshing").toBool());
        QVERIFY(waitNoOverlay(5000));
        QVERIFY(waitFor(s("vipSale-0")));
        QQuickItem *button = find(s("vipSalesButton"));
        QVERIFY(button);
        QCOMPARE(button->property("title").toString(), Lang::get(s("new_sale")));
        save(s("board"));
        // A long press picks the first table, a tap the second: the badges number them.
        QQuickItem *first = find(s("vipSale-0"));
        QVERIFY(first);
        longPress(first);
        QTRY_COMPARE(board->property("selectedCount").toInt(), 1);
        // The grid is drawn again for the pick: the second tile is looked up afresh.
        QVERIFY(waitForFrame());
        QQuickItem *second = find(s("vipSale-1"));
        QVERIFY(second);
        click(second);
        QTRY_COMPARE(board->property("selectedCount").toInt(), 2);
        QCOMPARE(board->property("buttonTitle").toString(), Lang::get(s("join_the_table")));
        QVERIFY(waitFor(s("vipSaleBadge")));
        QVERIFY(waitForFrame());
        // The badge stands clear of the title with its amount, and of the day number.
        for (QQuickItem *tile : {find(s("vipSale-0")), find(s("vipSale-1"))}) {
            QVERIFY(tile);
            QQuickItem *badge = find(s("vipSaleBadge"), tile);
            QQuickItem *title = find(s("vipSaleTitle"), tile);
            QVERIFY(badge && title);
            QVERIFY(badge->isVisible());
            const QRectF badgeBox = badge->mapRectToItem(tile, QRectF(0, 0, badge->width(), badge->height()));
            const QRectF titleBox = title->mapRectToItem(tile, QRectF(0, 0, title->width(), title->height()));
            QVERIFY2(titleBox.right() <= badgeBox.left(),
                     qPrintable(QStringLiteral("title ends at %1, badge starts at %2").arg(titleBox.right()).arg(badgeBox.left())));
            QVERIFY(badgeBox.right() <= tile->width() - 70 + 0.5);
        }
        save(s("board-picked"));
    }

    // The branch menu's availability and the editor of its first product.
    void availability()
    {
        QObject *products = show(ManagerScreens::Route::products, {{s("branchId"), s("B1")}});
        QVERIFY(products);
        QTRY_VERIFY_WITH_TIMEOUT(products->property("hasMenu").toBool(), 10000);
        QVERIFY(waitFor(s("managerProduct-0")));
        QQuickItem *group = waitFor(s("managerProductsGroup-0"));
        QVERIFY(group);
        // The group's icon is the service's picture, loaded.
        QQuickItem *icon = find(s("svgIconImage"), group);
        QVERIFY(icon);
        QTRY_COMPARE_WITH_TIMEOUT(icon->property("status").toInt(), 1 /* Image.Ready */, 10000);
        QVERIFY(waitForFrame());
        save(s("availability"));
        QQuickItem *row = find(s("managerProduct-0"));
        QVERIFY(row);
        QQuickItem *tap = find(s("tileTap"), row);
        QVERIFY(tap);
        click(tap);
        QVERIFY(waitFor(s("productDetailSave")));
        QQuickItem *price = waitFor(s("productDetailPrice"));
        QVERIFY(price);
        QCOMPARE(price->property("text").toString(), s("9,500"));
        QVERIFY(waitForFrame());
        save(s("availability-editor"));
    }

    // The day summaries of today.
    void daySummaries_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("revenue") << ManagerScreens::Route::salePayments;
        QTest::newRow("products") << ManagerScreens::Route::saleProducts;
    }

    void daySummaries()
    {
        QFETCH(QString, route);
        QObject *summary = show(route);
        QVERIFY(summary);
        QTRY_VERIFY_WITH_TIMEOUT(summary->property("count").toInt() > 0, 10000);
        QTRY_VERIFY(!summary->property("refreshing").toBool());
        QVERIFY(waitFor(s("daySummaryRow-0")));
        QVERIFY(textOf(s("daySummaryTotal")).startsWith(Lang::get(route == ManagerScreens::Route::salePayments
                                                                      ? s("total_amount")
                                                                      : s("total_quantity"))));
        QVERIFY(waitForFrame());
        save(route);
    }
};

QTEST_MAIN(TestBoardScreens)
#include "tst_boardScreens.moc"
