#include "../bench/benchMenuData.h"
#include "branch.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "homeFakes.h"
#include "menuFakes.h"
#include "menuSeams.h"
#include "menuWindow.h"
#include "menuWidgetModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtTest>

#include "vurnPlugins.h"

// The menu screen of a kiosk on the demo menu: groups, categories, cards, the search and the
// footer's strip, light and dark, at two window sizes; each state is saved as a picture.
class TestMenuScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestMenuScreen()
        : ScreenHarness({.pictures = QStringLiteral("menu"), .activate = false})
    {
    }

private:
    MainServiceFixture service;
    // A kiosk with two roles and the search on.
    FakeMenuDevice device;

    QQuickItem *stack() const { return find(QStringLiteral("stack")); }
    QQuickItem *page() const
    {
        QQuickItem *s = stack();
        return s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    MenuWidgetModel *showMenu()
    {
        QMetaObject::invokeMethod(window, "showMenu");
        QQuickItem *menu = page();
        if (!menu || menu->objectName() != QLatin1String("menuWidget"))
            return nullptr;
        auto *model = menu->property("model").value<MenuWidgetModel *>();
        if (!model)
            return nullptr;
        model->setTickSource(new ManualTicker(model));
        return model;
    }

    // The menu page, once its own load of the branch's menu has come back (null when it did not
    // in time). The shared state still holds the menu of an earlier test when the page opens; the
    // page's load, which starts after it is shown, empties it and makes every card again.
    MenuWidgetModel *showLoadedMenu()
    {
        const qsizetype asked = service->requestsTo(QStringLiteral("branch/menu")).size();
        const QPointer<MenuWidgetModel> model = showMenu();
        if (!model)
            return nullptr;
        const bool loaded = QTest::qWaitFor([&] {
            return model && service->requestsTo(QStringLiteral("branch/menu")).size() > asked && !model->busy()
                && !DataProvider::instance()->menu().products.isEmpty();
        }, 10000);
        return loaded ? model.data() : nullptr;
    }

    void resize(int width, int height)
    {
        window->resize(width, height);
        QTRY_COMPARE(window->width(), width);
        QTRY_COMPARE(window->height(), height);
    }


private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        device.role.branchId = QStringLiteral("B1");
        device.role.deviceId = QStringLiteral("D1");
        device.role.isKiosk = true;
        device.roles = 2;
        device.search = true;
        addPendingTexts(QStringLiteral("menu"));
        QVERIFY2(open(menuWindowQml(1280, 800), QStringLiteral("tst_menuScreen")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        closeWindow();
    }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setLangCode(QStringLiteral("mn"));
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setUserToken(QStringLiteral("kiosk-token"));
        Branch branch;
        branch.id = QStringLiteral("B1");
        branch.isPickup = false;
        Utils::state().setBranch(QVariant::fromValue(branch));
        DataProvider::instance()->initSale();
        Theme::instance()->setDark(false);
    }

    void kioskMenu_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("dark");
        QTest::newRow("landscape light") << 1280 << 800 << false;
        QTest::newRow("portrait dark") << 800 << 1280 << true;
    }

    // A kiosk opens its role's branch, picks a group, adds products and shows them in the
    // footer's strip.
    void kioskMenu()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, dark);
        resize(width, height);
        Theme::instance()->setDark(dark);
        MenuWidgetModel *model = showLoadedMenu();
        QVERIFY(model);
        const QList<RecordedRequest> menus = service->requestsTo(QStringLiteral("branch/menu"));
        QVERIFY(!menus.isEmpty());
        QCOMPARE(menus.last().queryValue(QStringLiteral("branchId")), QStringLiteral("B1"));
        QVERIFY(waitFor(QStringLiteral("menuGroups")));
        QTRY_VERIFY(model->searchVisible());
        QVERIFY(waitFor(QStringLiteral("menuSearchField")));
        QVERIFY(!shown(QStringLiteral("menuFooter")));

        // Another group.
        const QList<ProductGroup> groups = DataProvider::instance()->menu().groups;
        QVERIFY(groups.size() > 1);
        model->tapGroup(1);
        QTRY_COMPARE(Utils::state().selectedGroupId(), groups.at(1).id);
        QTRY_VERIFY(shown(QStringLiteral("productTile")));

        // Products into the cart: the footer shows them in its strip.
        ProductGridModel *cards = model->cards();
        QVERIFY(cards->rowCount() > 0);
        cards->add(0);
        cards->add(0);
        if (cards->rowCount() > 1)
            cards->add(1);
        QVERIFY(waitFor(QStringLiteral("menuFooter")));
        QTRY_COMPARE(int(model->cartProducts().size()), cards->rowCount() > 1 ? 2 : 1);
        QTRY_VERIFY(shown(QStringLiteral("productMini")));
        QVERIFY(shown(QStringLiteral("menuFooterPay")));
        QVERIFY(shown(QStringLiteral("menuFooterCancel")));
        QCOMPARE(textOf(QStringLiteral("menuFooterTotal")), model->totalText());
        QVERIFY(picturesSettled());
        save(QStringLiteral("kiosk-%1x%2-%3").arg(width).arg(height).arg(dark ? "dark" : "light"));

        // A card's picture is shaded towards the bottom of its zone (two thirds of the card), so
        // the texts stay readable: clear at the top, black at 38 % at the foot.
        QQuickItem *free = nullptr;
        for (QQuickItem *tile : findAll(QStringLiteral("productTile"), shown(QStringLiteral("productGrid")), true))
            if (tile->property("qty").toInt() == 0)
                free = tile;
        if (free) {
            QVERIFY(waitForFrame());
            const QImage shot = window->grabWindow();
            const QPointF corner = free->mapToScene(QPointF(0, 0)) * shot.devicePixelRatio();
            const double zone = free->height() * 2 / 3 * shot.devicePixelRatio();
            const auto at = [&](double x, double y) { return shot.pixelColor(QPoint(int(corner.x() + x), int(corner.y() + y))); };
            const QColor top = at(12, 12);
            const QColor foot = at(12, zone - 3);
            QVERIFY2(foot.lightness() < top.lightness() * 0.8,
                     qPrintable(QStringLiteral("top %1, foot %2").arg(top.name(), foot.name())));
        }

        // The search offers.
        model->setSearchText(QStringLiteral("а"));
        QTRY_VERIFY(model->searchOpen());
        QVERIFY(model->searchResults().size() <= 5);
    }

    // A guest sees the sign-in button in place of the footer.
    void guestFooter()
    {
        Utils::state().setUserToken(QString());
        resize(1280, 800);
        MenuWidgetModel *model = showLoadedMenu();
        QVERIFY(model);
        QTRY_VERIFY(model->cards()->rowCount() > 0);
        model->cards()->add(0);
        QVERIFY(waitFor(QStringLiteral("menuFooterSignIn")));
        QVERIFY(!shown(QStringLiteral("menuFooterPay")));
        QTRY_COMPARE(page()->width(), 1280.0);
        QVERIFY(waitForFrame());
        save(QStringLiteral("guest-footer"));
    }

    void cardButtonsTakeProductsOut_data()
    {
        QTest::addColumn<int>("menuDelayMs");
        QTest::newRow("menu at once") << 0;
        // The page's menu comes back well after its cards of the earlier menu were drawn.
        QTest::newRow("menu late") << 500;
    }

    // A card in the cart shows its cross, and its minus from two on: they take one or all of
    // the product out; a card out of the cart has neither.
    void cardButtonsTakeProductsOut()
    {
        QFETCH(int, menuDelayMs);
        FakeMainService *menus = &*service;
        service->on("GET", QStringLiteral("branch/menu"), [menus, menuDelayMs](const RecordedRequest &r) {
            FakeReply reply = FakeReply::envelope(DemoMenu::menu(*menus, r.queryValue(QStringLiteral("role")).toInt()));
            reply.delayMs = menuDelayMs;
            return reply;
        });
        const auto restore = qScopeGuard([&] { DemoMenu::install(*service); });
        resize(1280, 800);
        MenuWidgetModel *model = showLoadedMenu();
        QVERIFY(model);
        ProductGridModel *cards = model->cards();
        QTRY_VERIFY(cards->rowCount() > 0);
        // The first card's quantity; -1 while the cards are gone.
        const auto qty = [cards] {
            return cards->rowCount() > 0 ? cards->data(cards->index(0), ProductGridModel::QtyRole).toInt() : -1;
        };
        // The tile of the first card, once its card is made; it is watched, since a new menu
        // makes every tile again.
        QPointer<QQuickItem> tile;
        QTRY_VERIFY([&] {
            QQuickItem *grid = shown(QStringLiteral("productGrid"));
            const auto tiles = grid ? findAll(QStringLiteral("productTile"), grid) : QList<QQuickItem *>();
            const auto first = std::find_if(tiles.cbegin(), tiles.cend(), [](QQuickItem *t) { return t->property("row").toInt() == 0; });
            tile = first == tiles.cend() ? nullptr : *first;
            return tile && !findAll(QStringLiteral("productStaggered"), tile).isEmpty();
        }());
        const auto made = [this, &tile](const char *name) { return tile && !findAll(QString::fromLatin1(name), tile).isEmpty(); };
        const auto shownOnTile = [this, &tile](const char *name) {
            return tile ? shown(QString::fromLatin1(name), tile) : nullptr;
        };
        QVERIFY(!made("productTrashButton"));
        QVERIFY(!made("productRemoveButton"));

        cards->add(0);
        QTRY_VERIFY(shownOnTile("productTrashButton"));
        QVERIFY(!shownOnTile("productRemoveButton"));
        cards->add(0);
        QTRY_VERIFY(shownOnTile("productRemoveButton"));
        QVERIFY(shownOnTile("productTimes"));

        QQuickItem *minus = shownOnTile("productRemoveButton");
        QVERIFY(minus);
        click(minus);
        QTRY_COMPARE(qty(), 1);
        QTRY_VERIFY(tile && !shownOnTile("productRemoveButton"));
        QQuickItem *cross = shownOnTile("productTrashButton");
        QVERIFY(cross);
        click(cross);
        QTRY_COMPARE(qty(), 0);
        QVERIFY(tile);
        QTRY_VERIFY(!made("productTrashButton"));
        QVERIFY(!made("productTimes"));
    }

    // Where the engine incubates (the program's does), the product area makes the cards of the
    // band beyond its view between frames, and every card in its view at once: also the ones
    // that scroll into view before they are done.
    void cardsInViewAreMadeAtOnce()
    {
        QQmlEngine *engine = qmlEngine(window);
        QVERIFY(engine);
        engine->setIncubationController(window->incubationController());
        const QByteArray bytes = BenchMenu::generatedMenu(2, 120);
        service->on("GET", QStringLiteral("branch/menu"),
                    [bytes](const RecordedRequest &) { return FakeReply::raw(200, bytes, "application/json"); });
        const auto restore = qScopeGuard([&] {
            engine->setIncubationController(nullptr);
            DemoMenu::install(*service);
        });
        resize(1280, 800);
        MenuWidgetModel *model = showMenu();
        QVERIFY(model);
        model->refreshData();
        QTRY_COMPARE(model->cards()->rowCount(), 60);
        QQuickItem *grid = nullptr;
        QTRY_VERIFY((grid = find(QStringLiteral("productGrid")))
                    && grid->property("contentHeight").toDouble() > 4 * grid->height());

        // Every tile in the view has its card; with `pending`, some tile of the band beyond the
        // view has none yet.
        const auto cardsInView = [&](bool pending) {
            const QRectF view(0, 0, grid->width(), grid->height());
            int inView = 0;
            int waiting = 0;
            for (QQuickItem *tile : findAll(QStringLiteral("productTile"), grid)) {
                const QRectF place = tile->mapRectToItem(grid, QRectF(0, 0, tile->width(), tile->height()));
                const bool made = !findAll(QStringLiteral("productStaggered"), tile).isEmpty();
                if (place.intersects(view)) {
                    ++inView;
                    if (!made)
                        return false;
                } else if (!made) {
                    ++waiting;
                }
            }
            return inView > 0 && (!pending || waiting > 0);
        };
        // Each step brings at least one new row of tiles into the band beyond the view, so some
        // of them wait to be made.
        double tallest = 0;
        for (QQuickItem *tile : findAll(QStringLiteral("productTile"), grid))
            tallest = std::max(tallest, tile->height());
        QVERIFY(tallest > 0);
        const double step = std::max(grid->height() / 3, tallest + 1);
        for (int i = 1; i <= 6; ++i) {
            grid->setProperty("contentY", i * step);
            QVERIFY2(cardsInView(true), qPrintable(QStringLiteral("step %1").arg(i)));
        }
        // Given time, the band beyond the view is made too.
        QTRY_VERIFY(cardsInView(false) && [&] {
            const auto tiles = findAll(QStringLiteral("productTile"), grid);
            return std::all_of(tiles.cbegin(), tiles.cend(), [&](QQuickItem *tile) {
                return !findAll(QStringLiteral("productStaggered"), tile).isEmpty();
            });
        }());
    }
};

QTEST_MAIN(TestMenuScreen)
#include "tst_menuScreen.moc"
