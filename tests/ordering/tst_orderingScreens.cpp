/*
 * Renders the pairing screen and the menu screen in one QML window and checks them while saving
 * pictures. initTestCase loads a menu once from a fake service and opens the window; the tests
 * then feed copies of that menu to three models declared in the QML, found again by object name. A
 * test picks its style and app mode first, then calls resize and showMenu, because showMenu hands
 * the current style to the models. The menu's style, the theme, the cart and the app mode are
 * shared between tests, so cleanup puts them back after each data row.
 */
#include "dataProvider.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "groupStripModel.h"
#include "menu.h"
#include "productGridModel.h"
#include "qrScreenModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// The C++ side reaches the models and views through the objectName values here, so renaming one
// breaks the lookups. The group column and the floating button are siblings of the ColumnLayout
// and take no space in it; the 48 pixel left margins move the category bar and the grid aside when
// the header is "stack". With a window 800 high the group column gets 800 - 96 - 24 = 680. The
// pairing screen sits in a Loader, so it exists only while view is "pairing".
const QByteArray windowQml = ScreenHarness::kitWindow(1280, 800, R"(    property string view: "menu"

    ProductGridModel { id: cards; objectName: "cards" }
    GroupStripModel { id: strip; objectName: "strip" }
    GroupCategoryModel { id: categories; objectName: "categories" }

    Rectangle {
        objectName: "menuView"
        anchors.fill: parent
        visible: window.view === "menu"
        color: Theme.dark ? "#10262E" : "#F7F8FA"

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            MenuGroupHeader {
                Layout.fillWidth: true
                Layout.preferredHeight: strip.menuHeight
                strip: strip
                onGroupTapped: (row) => strip.select(row)
            }
            MenuCategoryBar {
                Layout.fillWidth: true
                Layout.leftMargin: strip.header === "stack" ? 48 : 0
                Layout.preferredHeight: implicitHeight
                categories: categories
            }
            ProductCardGrid {
                objectName: "productGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: strip.header === "stack" ? 48 : 0
                grid: cards
            }
        }
        MenuGroupStackColumn {
            visible: strip.layout === 4
            strip: strip
            y: 96
            height: parent.height - 96 - 24
        }
        MenuGroupFab {
            visible: strip.layout === 5
            strip: strip
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            width: 320
            height: 480
        }
    }

    Loader {
        objectName: "pairingLoader"
        anchors.fill: parent
        active: window.view === "pairing"
        sourceComponent: QrScreen {}
    }
)", "import QtQuick.Layouts\nimport Vurn.Ordering");

// Every card layout, with and without discount, ingredients, calories and pictures.
QList<Product> galleryProducts(const Menu &menu, const QString &base)
{
    // Row numbers in this list matter elsewhere: everyCardLayout puts rows 4 and 0 in the cart,
    // and the picture cases below use rows 9 and 10. Add new layouts at the end to keep those rows
    // in place.
    const QList<MenuModel> layouts = {MenuModel::r1W1H1, MenuModel::r1W2H1, MenuModel::r1W3H1, MenuModel::r1W7H2,
                                      MenuModel::r2W1H1, MenuModel::r2W2H3f, MenuModel::r2W2H3h, MenuModel::r3W1H1,
                                      MenuModel::r3W2H3, MenuModel::r4W1H1, MenuModel::r3W1H1, MenuModel::r4W1H1,
                                      MenuModel::r4W1H1, MenuModel::r4W1H1};
    QList<Product> out;
    for (int i = 0; i < layouts.size(); ++i) {
        // The modulo reuses products when the menu has fewer than the 14 layouts: with ten
        // products, row 12 is a copy of product 2. The row suffix keeps the ids distinct even
        // then. An empty menu would divide by zero, which initTestCase rules out by its size
        // check.
        Product p = menu.products.at(i % menu.products.size());
        p.id = p.id + QStringLiteral("-%1").arg(i);
        p.model = layouts.at(i);
        // Odd rows get a long Cyrillic description and even rows none, so both text cases appear
        // in the gallery.
        p.note = i % 2 ? QStringLiteral("Өдөр бүр шинэхэн бэлтгэдэг, амттай, халуун хоол. Үхрийн мах, төмс, лууван, сонгино.")
                       : QString();
        // Rows 0, 3, 6, 9 and 12 are discounted by a tenth: a price of 1000 becomes 900. The other
        // rows keep whatever discount the menu gave them.
        if (i % 3 == 0)
            p.discountedPrice = p.price * 0.9;
        p.ingreds = {{QStringLiteral("chili.svg"), base + QStringLiteral("demo/icons/G-SOUP.svg"), QStringLiteral("l")},
                     {QStringLiteral("salt.svg"), base + QStringLiteral("demo/icons/G-DRINK.svg"), QStringLiteral("s")}};
        if (i == 9)
            p.imageUrl = QString();                                             // no picture
        if (i == 10)
            p.imageUrl = base + QStringLiteral("demo/images/missing.svg");      // a broken one
        out.append(p);
    }
    return out;
}
} // namespace

// The pairing screen and a menu with every card and group layout, at 1280 x 800 and 1920 x 1080,
// light and dark; each state is saved as a picture.
class TestOrderingScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestOrderingScreens()
        : ScreenHarness({.pictures = QStringLiteral("ordering")})
    {
    }

private:
    // Shared by the whole run. The tests change only the style of this menu directly; groups,
    // categories and products are copied before they are altered, so each test starts from the
    // loaded lists.
    MainServiceFixture service;
    Menu menu;
    FakeDeviceInfo device;

    // These three lookups give null until the window is open, or if an objectName in windowQml
    // changes. initTestCase checks each once, and the later code uses them without a null check.
    ProductGridModel *cards() const { return window->findChild<ProductGridModel *>(QStringLiteral("cards")); }
    GroupStripModel *strip() const { return window->findChild<GroupStripModel *>(QStringLiteral("strip")); }
    GroupCategoryModel *categories() const { return window->findChild<GroupCategoryModel *>(QStringLiteral("categories")); }

    // The models do not learn the size from the window here, so it is passed on once the window
    // has really taken the new width. A square window counts as portrait; 1280 x 800 does not.
    void resize(int width, int height)
    {
        window->resize(width, height);
        QTRY_COMPARE(window->width(), width);
        cards()->setScreenWidth(width);
        cards()->setPortrait(width <= height);
        strip()->setSafeWidth(width);
        strip()->setPortrait(width <= height);
    }

    // Waits until no picture of the window is still loading.

    // Scrolls the grid from its top, half a view at a time, until an item by that name shows.
    bool scrolledIntoView(QQuickItem *grid, const QString &name)
    {
        // The last offset that still fills the view, or 0 when the content is shorter than the
        // view. The steps are clamped to it, so the bottom is looked at too: content of 2000 in a
        // view of 600 gives offsets 0, 300, 600, 900, 1200 and 1400.
        const double end = std::max(0.0, grid->property("contentHeight").toDouble() - grid->height());
        // The step is at least one pixel, so a grid with no height still moves on and the loop
        // ends. Half a view per step makes neighbouring positions overlap.
        for (double y = 0;; y += std::max(1.0, grid->height() / 2)) {
            grid->setProperty("contentY", std::min(y, end));
            // The frame has to pass before the search, since cards for the new offset are made
            // only after the scroll takes effect.
            if (!waitForFrame())
                return false;
            if (find(name))
                return true;
            if (y >= end)
                return false;
        }
    }

    // Fills all three models afresh from the menu and its current style. With gallery set, the
    // products get the mixed layouts and the only argument is ignored; without it, each product
    // takes the layout given by only.
    void showMenu(MenuModel only = MenuModel::r1W1H1, bool gallery = true)
    {
        window->setProperty("view", QStringLiteral("menu"));
        if (auto *grid = find(QStringLiteral("productGrid")))
            grid->setProperty("contentY", 0);
        strip()->setStyle(menu.style);
        QList<ProductGroup> groups = menu.groups;
        // Adds nine groups to the menu's own, to give the strip a long row. With four groups in
        // the menu the copies come from 0, 1, 2, 3, 0, 1, 2, 3, 0, and the suffix keeps their ids
        // apart. The name list needs one entry per pass, since at() does not accept an index past
        // its end.
        for (int i = 0; i < 9; ++i) {
            ProductGroup g = menu.groups.at(i % menu.groups.size());
            g.id += QStringLiteral("-%1").arg(i);
            g.name = QStringList{"Салат", "Бургер", "Пицца", "Амттан", "Кофе", "Цай", "Коктейль", "Хүүхдийн", "Өглөөний цай"}.at(i);
            groups.append(g);
        }
        groups[0].selected = true;
        strip()->setGroups(groups);
        categories()->setStyle(menu.style);
        QList<ProductCategory> cats = menu.categories;
        cats[0].selected = true;
        categories()->setCategories(cats);
        cards()->setStyle(menu.style);
        if (gallery) {
            cards()->setProducts(galleryProducts(menu, service->baseUrl()));
        } else {
            QList<Product> products = menu.products;
            for (Product &p : products)
                p.model = only;
            cards()->setProducts(products);
        }
    }

private slots:
    // The order counts: isolation comes before anything else, the demo menu needs a running
    // service, and the request needs both. The window opens last, when there is a menu to show. A
    // failure here makes Qt Test skip the test functions.
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        Utils::state().setAppMode(AppMode::user);
        auto task = Menu::requestMenu(QStringLiteral("B1"), 0);
        const auto loaded = await(std::move(task));
        QVERIFY(loaded);
        QVERIFY2(loaded->ok(), qPrintable(loaded->message()));
        menu = loaded->value();
        QVERIFY(menu.products.size() >= 10);
        QVERIFY2(open(windowQml, QStringLiteral("tst_ordering")), qPrintable(failure()));
        QVERIFY(cards());
        QVERIFY(strip());
        QVERIFY(categories());
    }

    void cleanupTestCase() { closeWindow(); }

    // Runs after each data row, also a failed one, so a test that stops halfway does not leave its
    // dark theme, kiosk mode or cart to the next.
    void cleanup()
    {
        menu.style.menuFillType = MenuFillType::simple;
        menu.style.groupModel = MenuGroupModel::gridText;
        Theme::instance()->setDark(false);
        DataProvider::instance()->clear();
        Utils::state().setAppMode(AppMode::user);
    }

    void pairingScreenShowsBothCodes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1280x800") << 1280 << 800 << false;
    }

    void pairingScreenShowsBothCodes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, dark);
        Theme::instance()->setDark(dark);
        resize(width, height);
        // The reply must be in place before the view changes, because the change creates the
        // pairing screen. The "4" expected in a cell below is the first digit of this code.
        service->script("GET", QStringLiteral("device"), FakeReply::envelope(QJsonObject{{"auth", "482913"}}));
        window->setProperty("view", QStringLiteral("pairing"));
        QVERIFY(waitFor(QStringLiteral("qrScreen")));
        QQuickItem *qr = waitFor(QStringLiteral("pairingQr"));
        QVERIFY(qr);
        QTRY_VERIFY(qr->property("modules").toInt() > 0);
        QCOMPARE(qr->property("text").toString(), QrScreenModel::qrOf(device.code));
        QVERIFY(find(QStringLiteral("pairingCode")));
        QTRY_COMPARE(textOf(QStringLiteral("pairingCell")), QStringLiteral("4"));
        QVERIFY(find(QStringLiteral("storeBadge_google")));
        QVERIFY(find(QStringLiteral("storeBadge_apple")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("pairing-%1x%2%3").arg(width).arg(height).arg(dark ? QStringLiteral("-dark") : QString()));
        // The request carried the device code's Base64.
        const auto calls = service->requestsTo(QStringLiteral("device"));
        QVERIFY(!calls.isEmpty());
        // Compares the value of the first query item, whatever its name; the same text is expected
        // in the QR picture.
        QCOMPARE(calls.last().query.value(0).second, QrScreenModel::qrOf(device.code));
        window->setProperty("view", QStringLiteral("menu"));
    }

    void everyCardLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fill");
        QTest::newRow("1280x800 simple") << 1280 << 800 << false;
        QTest::newRow("1920x1080 fill") << 1920 << 1080 << true;
    }

    void everyCardLayout()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fill);
        menu.style.menuFillType = fill ? MenuFillType::fill : MenuFillType::simple;
        resize(width, height);
        showMenu();
        QVERIFY(picturesSettled());
        // The grid makes cards near its view only: each layout is looked for down the whole grid.
        auto *productGrid = qobject_cast<QQuickItem *>(find(QStringLiteral("productGrid")));
        QVERIFY(productGrid);
        // Each search starts again from the top of the grid, so the order of these names does not
        // matter.
        for (const char *name : {"product4x4", "product4x2", "product4x3x1", "product2xn", "product2x3b", "product3xn", "product1x1"})
            QVERIFY2(scrolledIntoView(productGrid, QString::fromLatin1(name)), name);
        productGrid->setProperty("contentY", 0);
        // Into the cart: two of the half-width card, one of the first.
        cards()->add(4);
        cards()->add(4);
        cards()->add(0);
        // Retried for a while instead of read once, so a quantity that arrives through the event
        // loop still counts.
        QTRY_COMPARE(cards()->data(cards()->index(4), ProductGridModel::QtyRole).toInt(), 2);
        QVERIFY(waitForFrame());
        save(QStringLiteral("cards-%1x%2%3").arg(width).arg(height).arg(fill ? QStringLiteral("-fill") : QString()));
        auto *grid = qobject_cast<QQuickItem *>(find(QStringLiteral("productGrid")));
        QVERIFY(grid);
        grid->setProperty("contentY", std::max(0.0, grid->property("contentHeight").toDouble() - grid->height()));
        QVERIFY(waitForFrame());
        save(QStringLiteral("cards-%1x%2%3-end").arg(width).arg(height).arg(fill ? QStringLiteral("-fill") : QString()));
        grid->setProperty("contentY", 0);
    }

    void staggeredCardsAndListRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1280x800") << 1280 << 800;
        QTest::newRow("1920x1080") << 1920 << 1080;
    }

    void staggeredCardsAndListRows()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // Set before showMenu so the models are filled in kiosk mode; the list half below likewise
        // returns to user mode before filling them again.
        Utils::state().setAppMode(AppMode::kiosk);
        resize(width, height);
        showMenu(MenuModel::staggered, false);
        QVERIFY(picturesSettled());
        QVERIFY(find(QStringLiteral("productStaggered")));
        cards()->add(0);
        cards()->add(0);
        QTRY_COMPARE(cards()->data(cards()->index(0), ProductGridModel::QtyRole).toInt(), 2);
        QVERIFY(find(QStringLiteral("productTimes")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("staggered-%1x%2").arg(width).arg(height));

        Utils::state().setAppMode(AppMode::user);
        showMenu(MenuModel::list, false);
        QVERIFY(waitFor(QStringLiteral("productList")));
        QVERIFY(waitForFrame());
        save(QStringLiteral("list-%1x%2").arg(width).arg(height));
    }

    void everyGroupLayout_data()
    {
        // Seven layouts share four header names: "staggered" twice, "list" three times, "stack"
        // and "none" once each.
        QTest::addColumn<MenuGroupModel>("layout");
        QTest::addColumn<QString>("header");
        QTest::newRow("gridText") << MenuGroupModel::gridText << "staggered";
        QTest::newRow("listText") << MenuGroupModel::listText << "list";
        QTest::newRow("grid") << MenuGroupModel::grid << "staggered";
        QTest::newRow("listIcon") << MenuGroupModel::listIcon << "list";
        QTest::newRow("stack") << MenuGroupModel::stack << "stack";
        QTest::newRow("fab") << MenuGroupModel::fab << "none";
        QTest::newRow("list") << MenuGroupModel::list << "list";
    }

    void everyGroupLayout()
    {
        QFETCH(MenuGroupModel, layout);
        QFETCH(QString, header);
        menu.style.groupModel = layout;
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
            resize(size.width(), size.height());
            showMenu(MenuModel::r3W1H1, false);
            // Three in the cart of the first product's group: a badge or a dot.
            const auto other = std::find_if(menu.products.cbegin(), menu.products.cend(), [this](const Product &p) {
                // showMenu selects the first group, so this picks a product from a group that is
                // not selected. The menu needs at least one such product.
                return p.groupId != menu.groups.first().id;
            });
            QVERIFY(other != menu.products.cend());
            const Product p = *other;
            for (int i = 0; i < 3; ++i)
                DataProvider::instance()->addMemberSaleItem(p);
            QCOMPARE(strip()->headerName(), header);
            // This layout has no header, so its button is clicked before the picture is taken.
            if (layout == MenuGroupModel::fab) {
                auto *fab = find(QStringLiteral("menuGroupFabButton"));
                QVERIFY(fab);
                click(fab);
            }
            QVERIFY(waitForFrame());
            save(QStringLiteral("groups-%1-%2x%3").arg(QString::fromLatin1(QTest::currentDataTag()))
                     .arg(size.width()).arg(size.height()));
            // Empties the cart between the two sizes; otherwise the second picture would start
            // from three pieces and end with six.
            DataProvider::instance()->clear();
        }
        menu.style.groupModel = MenuGroupModel::gridText;
    }
};

QTEST_MAIN(TestOrderingScreens)
#include "tst_orderingScreens.moc"
