#include "clock.h"
#include "demoSales.h"
#include "demoService.h"
#include "fakeMainService.h"
#include "gadgetListModel.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "layoutProbe.h"
#include "logCapture.h"
#include "managerSales.h"
#include "managerScreens.h"
#include "memberSale.h"
#include "memberSaleItem.h"
#include "navigator.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"
#include "vipSales.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonObject>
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
    .items = R"(    function push(page, properties) {
        return stack.push(page, properties, StackView.Immediate)
    }
    function pop() {
        stack.pop(StackView.Immediate)
    }
)",
});

// Opens the pages of routes on the test window's stack, as the application's navigator does.
class StackNavigator final : public Navigator
{
public:
    QQuickWindow *window = nullptr;

    using Navigator::open;
    void open(const QString &route, const QVariantMap &arguments, Transition) override
    {
        const QUrl page = ManagerScreens::forRoute(route);
        if (window && !page.isEmpty())
            QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, page), Q_ARG(QVariant, arguments));
    }
};

// The table number dialog of a new order stores table 7 at once.
class StoringPrompts final : public BoardPrompts
{
public:
    StoringPrompts() { BoardPrompts::install(this); }
    ~StoringPrompts() override { BoardPrompts::install(nullptr); }

    QCoro::Task<bool> tableNumberDialog(int, int) override
    {
        Utils::state().setOrderTableNo(QStringLiteral("7"));
        co_return true;
    }
};

// How far apart two colours lie (the largest difference of their red, green and blue).
int colourDistance(const QColor &a, const QColor &b)
{
    return std::max({qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())});
}

// The number of rows of a view model's list model property.
int rowsOf(QObject *model, const char *property)
{
    auto *rows = model ? model->property(property).value<QAbstractItemModel *>() : nullptr;
    return rows ? rows->rowCount() : -1;
}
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
    StackNavigator navigator;
    // What each test logged: the pages of this area may warn of nothing.
    std::unique_ptr<LogCapture> log;

    qsizetype boardLoads() const { return demo->service().requestsTo(s("member/sales/paging")).size(); }

    QObject *show(const QString &route, const QVariantMap &arguments = {})
    {
        const QUrl url = ManagerScreens::forRoute(route);
        if (url.isEmpty())
            return nullptr;
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, url), Q_ARG(QVariant, arguments));
        QQuickItem *p = page();
        return p ? p->property("model").value<QObject *>() : nullptr;
    }

    // The demo branch's board on screen: its tables drawn, its load done, nothing over it; null
    // (with the step that did not come in the log) when it does not get there.
    QObject *openBoard()
    {
        QObject *board = show(Routes::managerVipSales, {{s("branchId"), s("B1")}});
        if (!board) {
            qWarning("the board did not open");
            return nullptr;
        }
        if (!QTest::qWaitFor([&] { return rowsOf(board, "tiles") >= 3 && !board->property("busy").toBool(); }, 10000)) {
            qWarning("the board's tables did not come");
            return nullptr;
        }
        if (!waitNoOverlay(5000) || !waitFor(s("vipSale-0"))) {
            qWarning("the board's first table was not drawn clear of overlays");
            return nullptr;
        }
        return board;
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
        navigator.window = window;
        Navigator::install(&navigator);
    }

    void init()
    {
        TestSupport::freshState();
        TestSupport::useBaseUrl(demo->service().baseUrl());
        Utils::state().setAppMode(AppMode::manager);
        log = std::make_unique<LogCapture>();
    }

    void cleanup()
    {
        QStringList warnings;
        for (const QString &message : log->messages()) {
            for (const char *page : {"ManagerVipSales.qml", "ManagerProducts.qml", "DaySummaryPage.qml",
                                     "ManagerMemberSales.qml"}) {
                if (message.contains(s(page)))
                    warnings << message;
            }
        }
        log.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        Navigator::install(nullptr);
        closeWindow();
        demo.reset();
    }

    // The board of the demo branch: today's open tables, two of them picked.
    void board()
    {
        QObject *board = openBoard();
        QVERIFY(board);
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

    // A picked table whose table number, amount and day number are far longer than usual: every
    // text of its tile stays inside the tile, and none runs under the pick's badge.
    void pickedTableWithLongTexts()
    {
        const QString longTable = s("Дээд давхрын цонхны дэргэдэх том ширээ, гэр бүлийн өрөөний хажууд, тайзны урд, "
                                    "гал тогооны хаалганаас хамгийн хол байгаа ширээ 1234567890");
        QJsonArray &orders = demo->service().collection(s("memberSales"));
        QJsonObject order = DemoSales::makeOrder(demo->service(), s("S-LONG"), 2999, s("B1"), 4, 4,
                                                 DemoSales::earlierToday(Clock::now(), 3),
                                                 {{"P-STEAK", 120}, {"P-SALMON", 90}});
        order.insert(s("saleDeviceType"), 0);
        order.insert(s("tableNo"), longTable);
        order.insert(s("dayNo"), 123456789);
        orders.append(order);
        const auto removeIt = qScopeGuard([this] {
            QJsonArray &all = demo->service().collection(s("memberSales"));
            for (qsizetype i = all.size() - 1; i >= 0; --i) {
                if (all.at(i).toObject().value("id").toString() == s("S-LONG"))
                    all.removeAt(i);
            }
        });
        QObject *board = openBoard();
        QVERIFY(board);
        // The long table's tile among those drawn, or null.
        const auto longTile = [&]() -> QQuickItem * {
            for (int i = 0; i < rowsOf(board, "tiles"); ++i) {
                QQuickItem *candidate = find(QStringLiteral("vipSale-%1").arg(i));
                QQuickItem *title = candidate ? find(s("vipSaleTitle"), candidate) : nullptr;
                if (title && title->property("text").toString().contains(longTable))
                    return candidate;
            }
            return nullptr;
        };
        QQuickItem *tile = longTile();
        QVERIFY2(tile, "the long table's tile is not drawn");
        longPress(tile);
        QTRY_COMPARE(board->property("selectedCount").toInt(), 1);
        QVERIFY(waitForFrame());
        // The grid is drawn again for the pick: the tile is looked up afresh.
        tile = longTile();
        QVERIFY(tile);
        QQuickItem *badge = find(s("vipSaleBadge"), tile);
        QVERIFY(badge);
        const QRectF tileBox = LayoutProbe::sceneRect(tile);
        const QRectF badgeBox = LayoutProbe::sceneRect(badge);
        QStringList faults;
        QList<QQuickItem *> pending{tile};
        int texts = 0;
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            pending << item->childItems();
            if (!item->inherits("QQuickText") || !item->isVisible() || item->property("text").toString().isEmpty())
                continue;
            ++texts;
            // What the text draws: its box, or more when its text runs beyond it.
            const QRectF drawn = item->mapRectToScene(
                QRectF(0, 0, std::max(item->width(), item->property("contentWidth").toReal()),
                       std::max(item->height(), item->property("contentHeight").toReal())));
            const QString text = item->property("text").toString();
            if (!tileBox.adjusted(-LayoutProbe::slack, -LayoutProbe::slack, LayoutProbe::slack, LayoutProbe::slack)
                     .contains(drawn))
                faults << QStringLiteral("\"%1\" %2 reaches out of the tile %3")
                              .arg(text, LayoutProbe::describe(drawn), LayoutProbe::describe(tileBox));
            const QRectF common = drawn.intersected(badgeBox);
            if (!badge->isAncestorOf(item) && common.width() > LayoutProbe::slack && common.height() > LayoutProbe::slack)
                faults << QStringLiteral("\"%1\" %2 runs under the badge %3")
                              .arg(text, LayoutProbe::describe(drawn), LayoutProbe::describe(badgeBox));
        }
        QCOMPARE(texts, 4);
        save(s("board-picked-long"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A tap on a table opens its detail on the stack; back on the board, it reloads.
    void boardDetailAndBack()
    {
        QObject *board = openBoard();
        QVERIFY(board);
        const qsizetype loads = boardLoads();
        QQuickItem *first = waitFor(s("vipSale-0"));
        QVERIFY(first);
        click(first);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("managerMemberSaleDetail"));
        QCOMPARE(boardLoads(), loads);
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("managerVipSales"));
        QTRY_COMPARE(boardLoads(), loads + 1);
        QTRY_VERIFY(!board->property("busy").toBool());
        QVERIFY(waitNoOverlay(5000));
        QVERIFY(rowsOf(board, "tiles") >= 3);
        QVERIFY(waitFor(s("vipSale-0")));
    }

    // Back from an order's detail in which a line was returned, the sales history shows the order
    // as the service now holds it.
    void salesShowAReturnOnceBack()
    {
        QObject *sales = show(ManagerScreens::Route::memberSales);
        QVERIFY(sales);
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(sales, "tiles") > 0 && !sales->property("busy").toBool(), 10000);
        auto *tiles = sales->property("tiles").value<GadgetListModel *>();
        QVERIFY(tiles);
        const auto tileAt = [tiles](int row) {
            return tiles->data(tiles->index(row, 0), GadgetListModel::recordRole).value<SaleTile>();
        };
        const auto orderOf = [this](const QString &id) {
            for (const QJsonValue &v : demo->service().collection(s("memberSales"))) {
                if (v.toObject().value("id").toString() == id)
                    return v.toObject();
            }
            return QJsonObject();
        };
        // One of the first orders shown with two lines still to return: one goes back.
        int shown = -1;
        QJsonObject line;
        for (int row = 0; row < std::min(4, tiles->rowCount()) && shown < 0; ++row) {
            QJsonArray open;
            for (const QJsonValue &v : orderOf(tileAt(row).id).value("items").toArray()) {
                const QJsonObject item = v.toObject();
                if (item.value("qty").toDouble() + item.value("returnedQty").toDouble() > 0)
                    open.append(item);
            }
            if (open.size() >= 2) {
                shown = row;
                line = open.first().toObject();
            }
        }
        QVERIFY2(shown >= 0, "no order shown has two lines to return");
        const SaleTile before = tileAt(shown);
        QQuickItem *row = waitFor(QStringLiteral("managerSale-%1").arg(shown));
        QVERIFY(row);
        QQuickItem *tap = find(s("tileTap"), row);
        QVERIFY(tap);
        click(tap);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("managerMemberSaleDetail"));
        // The return, as the detail sends it.
        const std::optional<MemberSaleItem> item = MemberSaleItem::fromJson(line);
        QVERIFY(item);
        const std::optional<MyResult> returned = TestSupport::await(item->requestReturn(1, QString()));
        QVERIFY(returned);
        QVERIFY2(returned->status, qPrintable(returned->messageWS()));
        const std::optional<MemberSale> now = MemberSale::fromJson(orderOf(before.id));
        QVERIFY(now);
        const SaleTile expected = SaleTile::of(*now, true);
        QVERIFY(expected.title != before.title);
        QMetaObject::invokeMethod(window, "pop");
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("managerMemberSales"));
        QTRY_COMPARE_WITH_TIMEOUT(tileAt(shown).title, expected.title, 10000);
        QTRY_VERIFY(!sales->property("busy").toBool());
        QVERIFY(waitNoOverlay(5000));
    }

    // A new order opens the branch's menu on the stack; its "refresh" answer reloads the board.
    void boardMenuAndBack()
    {
        StoringPrompts prompts;
        QObject *board = openBoard();
        QVERIFY(board);
        const qsizetype loads = boardLoads();
        QQuickItem *button = find(s("vipSalesButton"));
        QVERIFY(button);
        click(button);
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("menuWidget"));
        QCOMPARE(page()->property("branchId").toString(), s("B1"));
        QCOMPARE(Utils::state().orderType(), OrderType::vip);
        QVERIFY(QMetaObject::invokeMethod(page(), "close", Q_ARG(QVariant, s("refresh"))));
        QTRY_COMPARE(page() ? page()->objectName() : QString(), s("managerVipSales"));
        QTRY_COMPARE(boardLoads(), loads + 1);
        QTRY_VERIFY(!board->property("busy").toBool());
        QVERIFY(waitNoOverlay(5000));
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

    // The category chips in either theme: the chosen one is the one that stands out from the
    // page, and the highlight follows a tap to another category.
    void categoryChips_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void categoryChips()
    {
        QFETCH(bool, dark);
        Theme::instance()->setDark(dark);
        const auto lightAgain = qScopeGuard([] { Theme::instance()->setDark(false); });
        QObject *products = show(ManagerScreens::Route::products, {{s("branchId"), s("B1")}});
        QVERIFY(products);
        QTRY_VERIFY_WITH_TIMEOUT(products->property("hasMenu").toBool(), 10000);
        QVERIFY(products->property("categories").toList().size() >= 2);
        const QColor page = Theme::instance()->background();
        for (int chosen : {0, 1}) {
            QQuickItem *tapped = waitFor(QStringLiteral("managerProductsCategory-%1").arg(chosen));
            QVERIFY(tapped);
            if (chosen > 0) {
                click(tapped);
                QTRY_VERIFY(products->property("categories").toList().value(chosen).toMap().value("selected").toBool());
            }
            QVERIFY(waitForFrame());
            QQuickItem *on = find(QStringLiteral("managerProductsCategory-%1").arg(chosen));
            QQuickItem *off = find(QStringLiteral("managerProductsCategory-%1").arg(1 - chosen));
            QVERIFY(on && off);
            const QColor onColour = on->property("color").value<QColor>();
            const QColor offColour = off->property("color").value<QColor>();
            // The chosen chip stands out from the page far more than the others.
            QVERIFY2(colourDistance(onColour, page) >= 96 && colourDistance(onColour, page) > 2 * colourDistance(offColour, page),
                     qPrintable(QStringLiteral("chosen %1, other %2 on page %3")
                                    .arg(onColour.name(), offColour.name(), page.name())));
            // An unchosen chip keeps the theme's own chip colour.
            QCOMPARE(offColour, Theme::instance()->onBackground());
        }
        save(s("categories-") + QString::fromLatin1(QTest::currentDataTag()));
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
