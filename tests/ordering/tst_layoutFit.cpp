#include "branch.h"
#include "cartSheet.h"
#include "cartSheetModel.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "homeFakes.h"
#include "layoutProbe.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "menuFakes.h"
#include "menuWindow.h"
#include "menuWidgetModel.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <algorithm>

#include "vurnPlugins.h"

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The branch as the service sends it (its location as decimal texts).
QJsonObject branchJson(const Branch &branch)
{
    QJsonObject json = branch.toMap();
    json.insert(s("latitude"), s("47.9191"));
    json.insert(s("longitude"), s("106.9175"));
    return json;
}

void addFaults(QStringList &faults, std::initializer_list<QString> found)
{
    for (const QString &fault : found)
        if (!fault.isEmpty())
            faults << fault;
}
} // namespace

// The kiosk's menu screen in the program's window sizes, measured: the category chips show whole,
// clear of the product area under them; the group tiles wrap their names only between words; the
// quantities of the footer's strip and of the cart sheet's rows stand beside the pictures; and
// the cart sheet shows its rows whole above its total, scrolling only what the window cannot
// hold.
class TestLayoutFit : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestLayoutFit() : ScreenHarness({.pictures = s("layoutfit"), .activate = false}) {}

private:
    MainServiceFixture service;
    FakeMenuDevice device;

    MenuWidgetModel *showMenu()
    {
        QMetaObject::invokeMethod(window, "showMenu");
        QQuickItem *stack = find(s("stack"));
        QQuickItem *menu = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!menu || menu->objectName() != QLatin1String("menuWidget"))
            return nullptr;
        auto *model = menu->property("model").value<MenuWidgetModel *>();
        if (model)
            model->setTickSource(new ManualTicker(model));
        return model;
    }

    const Product &product(const QString &id) const
    {
        static const Product none;
        for (const Product &p : DataProvider::instance()->menu().products)
            if (p.id == id)
                return p;
        return none;
    }

    int groupRow(const QString &id) const
    {
        const QList<ProductGroup> groups = DataProvider::instance()->menu().groups;
        for (int i = 0; i < groups.size(); ++i)
            if (groups.at(i).id == id)
                return i;
        return -1;
    }

    // The window at the size, the menu shown and loaded.
    MenuWidgetModel *menuAt(int width, int height)
    {
        window->resize(width, height);
        if (!QTest::qWaitFor([&] { return window->width() == width && window->height() == height; }))
            return nullptr;
        MenuWidgetModel *model = showMenu();
        if (!model || !QTest::qWaitFor([&] { return !DataProvider::instance()->menu().products.isEmpty() && !model->busy(); }))
            return nullptr;
        return model;
    }

    // Puts the products in the cart, each as many times as given.
    void fillCart(const QList<std::pair<const char *, int>> &lines)
    {
        for (const auto &[id, count] : lines)
            for (int i = 0; i < count; ++i)
                DataProvider::instance()->addMemberSaleItem(product(s(id)));
    }

    // Opens the cart sheet of the cart's lines over the menu, as the footer's pay button does.
    bool openCartSheet(int lines)
    {
        Branch branch;
        branch.id = s("B1");
        branch.name = s("Төв салбар");
        branch.masterId = DemoMenu::masterId;
        branch.saleNoType = SaleNoType::auto_;
        service->script("GET", s("branch"), FakeReply::envelope(branchJson(branch)));
        Lifetime::deliver(CartSheet::cartModal(s("B1"), lines), this, [](const std::optional<QString> &) {});
        return waitOpened(s("cartSheet")) && waitSettled();
    }

    // The sheet's rows that are made, top to bottom.
    QList<QQuickItem *> sheetRows() const
    {
        QQuickItem *list = shown(s("cartSheetRows"));
        QQuickItem *content = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
        QList<QQuickItem *> rows;
        if (!content)
            return rows;
        for (QQuickItem *row : content->childItems())
            if (row->objectName() == QLatin1String("cartTile") && row->isVisible())
                rows << row;
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return rows;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        // A group name of two long words beside the demo's "Ажилчдын хоол".
        QJsonArray &groups = service->collection(s("menu.groups"));
        for (qsizetype i = 0; i < groups.size(); ++i) {
            QJsonObject group = groups.at(i).toObject();
            if (group.value(s("id")).toString() == s("G-SOUP")) {
                group.insert(s("name"), s("Уламжлалт шөлнүүд"));
                groups[i] = group;
            }
        }
        loadingTimings().closeDelayMs = 10;
        device.role.branchId = s("B1");
        device.role.deviceId = s("D1");
        device.role.isKiosk = true;
        QVERIFY2(open(menuWindowQml(1024, 768), s("tst_layoutFit")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void cleanup()
    {
        QVERIFY(closeOverlays());
        DataProvider::instance()->clear();
    }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setLangCode(s("mn"));
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setUserToken(s("kiosk-token"));
        Branch branch;
        branch.id = s("B1");
        branch.isPickup = false;
        Utils::state().setBranch(QVariant::fromValue(branch));
        DataProvider::instance()->initSale();
        Theme::instance()->setDark(false);
    }

    void categoryChipsShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("1280x800") << 1280 << 800;
    }

    void categoryChipsShowWhole()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        window->resize(width, height);
        QTRY_COMPARE(window->width(), width);
        QTRY_COMPARE(window->height(), height);
        MenuWidgetModel *model = showMenu();
        QVERIFY(model);
        QTRY_VERIFY(!DataProvider::instance()->menu().products.isEmpty() && !model->busy());
        // The drinks have two categories.
        const QList<ProductGroup> groups = DataProvider::instance()->menu().groups;
        int drinks = -1;
        for (int i = 0; i < groups.size(); ++i)
            if (groups.at(i).id == s("G-DRINK"))
                drinks = i;
        QVERIFY(drinks >= 0);
        model->tapGroup(drinks);
        QTRY_COMPARE(Utils::state().selectedGroupId(), s("G-DRINK"));
        QQuickItem *bar = waitFor(s("menuCategories"));
        QVERIFY(bar);
        QTRY_VERIFY(findAll(s("menuCategory"), bar, true).size() == 2);
        QQuickItem *grid = shown(s("productGrid"));
        QVERIFY(grid);
        QTRY_VERIFY(shown(s("productTile")));
        QVERIFY(waitForFrame());
        QStringList faults;
        for (QQuickItem *chip : findAll(s("menuCategory"), bar, true)) {
            for (const QString &fault : {LayoutProbe::unclipped(chip), LayoutProbe::apart(chip, grid)})
                if (!fault.isEmpty())
                    faults << fault;
        }
        save(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void groupNamesWrapBetweenWords_data() { categoryChipsShowWhole_data(); }

    // Every group tile shows its whole name on its lines, broken only between words (a word too
    // long for the tile is drawn smaller), inside its tile; the selected tile's name is bold.
    void groupNamesWrapBetweenWords()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        MenuWidgetModel *model = menuAt(width, height);
        QVERIFY(model);
        const int soups = groupRow(s("G-SOUP"));
        QVERIFY(soups >= 0);
        model->tapGroup(soups);
        QTRY_COMPARE(Utils::state().selectedGroupId(), s("G-SOUP"));
        QQuickItem *groups = waitFor(s("menuGroups"));
        QVERIFY(groups);
        QTRY_VERIFY(findAll(s("groupName"), groups, true).size() == 4);
        QVERIFY(waitForFrame());
        QStringList names;
        QStringList faults;
        for (QQuickItem *name : findAll(s("groupName"), groups, true)) {
            names << name->property("text").toString();
            QQuickItem *tile = name->parentItem();
            while (tile && tile->objectName() != QLatin1String("menuGroupGrid"))
                tile = tile->parentItem();
            QVERIFY(tile);
            addFaults(faults, {LayoutProbe::textFits(name), LayoutProbe::unclipped(name),
                               LayoutProbe::inside(name, LayoutProbe::sceneRect(tile), s("its tile"))});
        }
        QVERIFY(names.contains(s("Ажилчдын хоол")));
        QVERIFY(names.contains(s("Уламжлалт шөлнүүд")));
        save(s("groups-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void quantitiesBesidePictures_data() { categoryChipsShowWhole_data(); }

    // The quantity of each product in the footer's strip and in the cart sheet's rows stands
    // clear of the product's picture, inside its tile or row.
    void quantitiesBesidePictures()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        Utils::state().setOrderType(OrderType::restaurant);
        MenuWidgetModel *model = menuAt(width, height);
        QVERIFY(model);
        fillCart({{"P-BUUZ", 2}, {"P-COLA", 12}, {"P-JUICE", 1}});
        QTRY_COMPARE(int(model->cartProducts().size()), 3);
        QQuickItem *footer = waitFor(s("menuFooter"));
        QVERIFY(footer);
        QTRY_COMPARE(findAll(s("productMiniQty"), footer, true).size(), 3);
        QVERIFY(picturesSettled());
        QVERIFY(waitForFrame());
        QStringList faults;
        for (QQuickItem *mini : findAll(s("productMini"), footer, true)) {
            QQuickItem *qty = shown(s("productMiniQty"), mini);
            QQuickItem *picture = shown(s("productMiniPicture"), mini);
            QQuickItem *remove = shown(s("productMiniRemove"), mini);
            QVERIFY(qty && picture && remove);
            QVERIFY(!qty->property("text").toString().isEmpty());
            // The quantity and what holds it (its badge), up to the tile.
            for (QQuickItem *part = qty; part && part != mini; part = part->parentItem())
                addFaults(faults, {LayoutProbe::apart(part, picture), LayoutProbe::apart(part, remove),
                                   LayoutProbe::inside(part, LayoutProbe::sceneRect(mini), s("its tile"))});
            addFaults(faults, {LayoutProbe::textFits(qty)});
        }
        save(s("strip-") + QString::fromLatin1(QTest::currentDataTag()));

        QVERIFY(openCartSheet(3));
        QTRY_COMPARE(sheetRows().size(), 3);
        QVERIFY(picturesSettled());
        QVERIFY(waitForFrame());
        for (QQuickItem *row : sheetRows()) {
            QQuickItem *qty = shown(s("cartTileQty"), row);
            QQuickItem *picture = shown(s("cartTilePicture"), row);
            QVERIFY(qty && picture);
            addFaults(faults, {LayoutProbe::apart(qty, picture), LayoutProbe::inside(qty, LayoutProbe::sceneRect(row), s("its row")),
                               LayoutProbe::textFits(qty)});
        }
        save(s("sheet-rows-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void cartRowsShowAboveTheTotal_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lines");
        // Whether the lines are taken away: each then has its container line under it.
        QTest::addColumn<bool>("takenAway");
        QTest::newRow("1024x768, three lines") << 1024 << 768 << 3 << false;
        QTest::newRow("1280x800, three lines") << 1280 << 800 << 3 << false;
        QTest::newRow("1024x768, three lines taken away") << 1024 << 768 << 3 << true;
        QTest::newRow("1280x800, three lines taken away") << 1280 << 800 << 3 << true;
        QTest::newRow("1024x768, seven lines") << 1024 << 768 << 7 << false;
        QTest::newRow("1280x800, seven lines") << 1280 << 800 << 7 << false;
    }

    // On a pickup kiosk (every line with its take-away switch), the cart sheet rises as far as
    // its rows need: each row shows whole, clear of the footer with the total. Rows the window
    // cannot hold scroll, and the last one, scrolled to, shows whole above the total as well.
    void cartRowsShowAboveTheTotal()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, lines);
        QFETCH(bool, takenAway);
        Branch branch;
        branch.id = s("B1");
        branch.isPickup = true;
        Utils::state().setBranch(QVariant::fromValue(branch));
        Utils::state().setOrderType(OrderType::restaurant);
        MenuWidgetModel *model = menuAt(width, height);
        QVERIFY(model);
        // The first three come in containers.
        const QList<std::pair<const char *, int>> all = {{"P-BUUZ", 2}, {"P-JUICE", 1}, {"P-MILKTEA", 2}, {"P-COLA", 3},
                                                          {"P-STEAK", 1}, {"P-CAESAR", 1}, {"P-PLOV", 1}};
        fillCart(all.mid(0, lines));
        QTRY_COMPARE(int(model->cartProducts().size()), lines);
        if (takenAway)
            for (const auto &line : all.mid(0, lines))
                DataProvider::instance()->changeToTake(s(line.first));
        QVERIFY(openCartSheet(lines));
        QQuickItem *list = shown(s("cartSheetRows"));
        QQuickItem *footer = shown(s("cartSheetFooter"));
        QQuickItem *total = shown(s("cartSheetTotal"));
        QObject *sheet = popupOf(s("cartSheet"));
        QVERIFY(list && footer && total && sheet);
        QTRY_VERIFY(!sheetRows().isEmpty());
        QVERIFY(picturesSettled());
        QVERIFY(waitSettled());
        QVERIFY(waitForFrame());

        QStringList faults;
        addFaults(faults, {LayoutProbe::apart(list, footer), LayoutProbe::insideWindow(footer), LayoutProbe::textFits(total)});
        const bool scrolls = list->property("contentHeight").toReal() > list->height() + LayoutProbe::slack;
        if (lines <= 3) {
            // Three lines fit these windows: none of them scrolls away.
            if (scrolls)
                faults << QStringLiteral("the rows (%1 high) scroll in a list %2 high, in a sheet %3 high in a window %4 high")
                              .arg(list->property("contentHeight").toReal())
                              .arg(list->height())
                              .arg(sheet->property("height").toReal())
                              .arg(height);
            const auto rows = sheetRows();
            if (takenAway)
                for (QQuickItem *row : rows)
                    QVERIFY(shown(s("cartTileContainer"), row));
            if (rows.size() != lines)
                faults << QStringLiteral("%1 rows are made for %2 lines").arg(rows.size()).arg(lines);
            for (QQuickItem *row : rows)
                addFaults(faults, {LayoutProbe::unclipped(row), LayoutProbe::apart(row, footer)});
        } else {
            QVERIFY2(scrolls, "seven lines do not fit the window");
            // The sheet stops short of the window's top, and its last row scrolls into view.
            const QRectF sheetRect = LayoutProbe::sceneRect(list->parentItem());
            if (sheetRect.top() < LayoutProbe::slack)
                faults << QStringLiteral("the sheet %1 covers the whole window").arg(LayoutProbe::describe(sheetRect));
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            QTRY_VERIFY(!sheetRows().isEmpty() && sheetRows().last()->property("row").value<CartRow>().productId == s(all.at(lines - 1).first));
            QVERIFY(waitForFrame());
            QQuickItem *last = sheetRows().last();
            addFaults(faults, {LayoutProbe::unclipped(last), LayoutProbe::apart(last, footer)});
        }
        save(s("sheet-") + QString::fromLatin1(QTest::currentDataTag()).replace(s(", "), s("-")).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLayoutFit)
#include "tst_layoutFit.moc"
