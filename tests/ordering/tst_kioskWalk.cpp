#include "appSettings.h"
#include "branch.h"
#include "cartSheetModel.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "homeFakes.h"
#include "loadingOverlay.h"
#include "menuFakes.h"
#include "menuSeams.h"
#include "menuWindow.h"
#include "menuWidgetModel.h"
#include "navigator.h"
#include "paymentHub.h"
#include "pinCodeScreen.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }


// Pushes the page of a route on the window's stack, as the application's navigator does.
class StackNavigator final : public Navigator
{
public:
    explicit StackNavigator(QQuickWindow *&window) : m_window(window) { Navigator::install(this); }
    ~StackNavigator() override { Navigator::install(nullptr); }

    void open(const QString &route, const QVariantMap &arguments, Transition transition) override
    {
        routes.append(route);
        const QUrl page = PaymentScreens::forRoute(route);
        if (page.isEmpty() || !m_window)
            return;
        QMetaObject::invokeMethod(m_window, "pushPage", Q_ARG(QVariant, page), Q_ARG(QVariant, arguments),
                                  Q_ARG(QVariant, transition == Transition::immediate));
    }

    QStringList routes;

private:
    QQuickWindow *&m_window;
};
} // namespace

// A customer's whole walk on a kiosk against the demo service, by taps on the screen: a group,
// three products, a quantity typed in the footer's strip, the cart sheet with a line taken away
// and another removed, the payment screen with the order created over the sheet, and back to
// the sheet when the order is cancelled. Every step is saved as a picture.
class TestKioskWalk : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestKioskWalk()
        : ScreenHarness({.pictures = s("walk"), .activate = false})
    {
    }

private:
    MainServiceFixture service;
    FakeHubServer *hubs = nullptr;
    // A customer's kiosk: one kiosk role, no search.
    FakeMenuDevice device;
    StackNavigator *navigator = nullptr;

    QQuickItem *page() const
    {
        QQuickItem *stack = find(s("stack"));
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    const Product &product(const QString &id) const
    {
        static const Product none;
        for (const Product &p : DataProvider::instance()->menu().products)
            if (p.id == id)
                return p;
        return none;
    }


    // The group's tile in the group bar.
    QQuickItem *groupTile(const QString &name) const
    {
        QQuickItem *groups = shown(s("menuGroups"));
        const auto names = groups ? findAll(s("groupName"), groups, true) : QList<QQuickItem *>();
        for (QQuickItem *text : names)
            if (text->property("text").toString().simplified() == name)
                return text->parentItem();
        return nullptr;
    }

    // The product's card, scrolled into the product area's view first: cards are made only near
    // the view.
    QQuickItem *cardOf(MenuWidgetModel *model, const QString &productId)
    {
        ProductGridModel *grid = model->cards();
        QQuickItem *area = shown(s("productGrid"));
        if (!grid || !area)
            return nullptr;
        int row = -1;
        for (int i = 0; i < grid->rowCount(); ++i)
            if (grid->data(grid->index(i), ProductGridModel::ProductRole).value<Product>().id == productId)
                row = i;
        if (row < 0)
            return nullptr;
        const double y = grid->data(grid->index(row), ProductGridModel::YRole).toDouble();
        const double height = grid->data(grid->index(row), ProductGridModel::TileHeightRole).toDouble();
        const double most = std::max(0.0, area->property("contentHeight").toDouble() - area->height());
        area->setProperty("contentY", std::clamp(y + height / 2 - area->height() / 2, 0.0, most));
        QQuickItem *found = nullptr;
        const bool made = QTest::qWaitFor([&] {
            const auto tiles = findAll(s("productTile"), area);
            for (QQuickItem *tile : tiles)
                if (tile->property("product").value<Product>().id == productId) {
                    const auto taps = findAll(s("productCardTap"), tile);
                    found = taps.isEmpty() ? nullptr : taps.first();
                    return found != nullptr;
                }
            return false;
        }, 3000);
        return made ? found : nullptr;
    }

    // The strip tile of the product in the footer.
    QQuickItem *miniOf(const QString &productId) const
    {
        QQuickItem *footer = shown(s("menuFooter"));
        if (!footer)
            return nullptr;
        const auto minis = findAll(s("productMini"), footer);
        for (QQuickItem *mini : minis)
            if (mini->isVisible() && mini->property("product").value<Product>().id == productId)
                return mini;
        return nullptr;
    }

    // The row of the cart sheet for the product.
    QQuickItem *rowOf(const QString &productId) const
    {
        return listRow(s("cartSheetRows"), [&productId](QQuickItem *row) {
            return row->objectName() == QLatin1String("cartTile") && row->property("row").value<CartRow>().productId == productId;
        });
    }

    void step(const QString &name)
    {
        QVERIFY(picturesSettled());
        QVERIFY(waitForFrame());
        save(name);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoOrders::installHandlers(*service);
        DemoMenu::install(*service);
        hubs = new FakeHubServer(this);
        QVERIFY(hubs->start());
        AppSettings::instance().hubUrl = hubs->baseUrl();
        device.role.branchId = s("B1");
        device.role.deviceId = s("D1");
        device.role.isKiosk = true;
        navigator = new StackNavigator(window);
        loadingTimings().closeDelayMs = 10;
    }

    void cleanupTestCase()
    {
        closeWindow();
        delete navigator;
    }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setLangCode(s("mn"));
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setOrderType(OrderType::restaurant);
        Utils::state().setUserToken(s("kiosk-token"));
        Branch branch;
        branch.id = s("B1");
        branch.isPickup = true; // a pickup kiosk: lines are taken away unless switched off
        Utils::state().setBranch(QVariant::fromValue(branch));
        DataProvider::instance()->initSale();
        Theme::instance()->setDark(false);
    }

    void walkToPayment()
    {
        QVERIFY2(open(menuWindowQml(800, 1280), s("tst_kioskWalk")), qPrintable(failure()));
        QMetaObject::invokeMethod(window, "showMenu");
        QQuickItem *menu = page();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), s("menuWidget"));
        auto *model = menu->property("model").value<MenuWidgetModel *>();
        QVERIFY(model);
        model->setTickSource(new ManualTicker(model));
        QTRY_VERIFY(!DataProvider::instance()->menu().products.isEmpty());
        QTRY_VERIFY(!model->busy());
        QVERIFY(waitFor(s("menuGroups")));
        step(s("1-menu"));

        // The drinks.
        QQuickItem *drinks = groupTile(s("Ундаа"));
        QVERIFY(drinks);
        click(drinks);
        QTRY_COMPARE(Utils::state().selectedGroupId(), s("G-DRINK"));
        QTRY_VERIFY(shown(s("productTile")));
        step(s("2-group"));

        // Three products, one tap each.
        for (const char *id : {"P-MILKTEA", "P-COLA", "P-JUICE"}) {
            if (qstrcmp(id, "P-COLA") == 0) {
                // The cold drinks are the group's second category.
                GroupCategoryModel *categories = model->categories();
                QVERIFY(categories);
                int cold = -1;
                for (int i = 0; i < categories->rowCount(); ++i)
                    if (categories->data(categories->index(i), GroupCategoryModel::NameRole).toString() == s("Хүйтэн ундаа"))
                        cold = i;
                QVERIFY(cold >= 0);
                model->tapCategory(cold);
            }
            QQuickItem *card = cardOf(model, s(id));
            QVERIFY2(card, id);
            QVERIFY(waitForFrame());
            click(card);
            QTRY_COMPARE(product(s(id)).qty(), 1);
        }
        QVERIFY(waitFor(s("menuFooter")));
        QTRY_COMPARE(int(model->cartProducts().size()), 3);
        QTRY_VERIFY(miniOf(s("P-MILKTEA")) && miniOf(s("P-COLA")) && miniOf(s("P-JUICE")));
        QCOMPARE(textOf(s("menuFooterTotal")), model->totalText());
        step(s("3-three-products"));

        // Three colas, typed on the strip tile's keypad.
        QQuickItem *cola = miniOf(s("P-COLA"));
        QVERIFY(cola);
        QQuickItem *layer = find(s("productMiniLayer"), cola);
        QVERIFY(layer);
        click(layer);
        QQuickItem *value = waitFor(s("numberDialogValue"));
        QVERIFY(value);
        QVERIFY(waitSettled());
        QCOMPARE(value->property("text").toString(), s("1ш"));
        QQuickItem *backspace = find(s("numberKey_backspace"));
        QVERIFY(backspace);
        click(backspace);
        QQuickItem *three = find(s("numberKey_3"));
        QVERIFY(three);
        click(three);
        QCOMPARE(value->property("text").toString(), s("3ш"));
        step(s("4-quantity-keypad"));
        QQuickItem *done = find(s("numberDone"));
        QVERIFY(done);
        click(done);
        QTRY_COMPARE(product(s("P-COLA")).qty(), 3);
        QVERIFY(waitNoOverlay());
        QTRY_COMPARE(textOf(s("menuFooterTotal")), model->totalText());
        QVERIFY(!model->totalText().isEmpty());
        step(s("5-quantity-set"));

        // The cart sheet, from the footer's pay button.
        Branch branch;
        branch.id = s("B1");
        branch.name = s("Төв салбар");
        branch.masterId = DemoMenu::masterId;
        branch.saleNoType = SaleNoType::auto_;
        QJsonObject branchJson = branch.toMap();
        branchJson.insert(s("latitude"), s("47.9191"));
        branchJson.insert(s("longitude"), s("106.9175"));
        service->script("GET", s("branch"), FakeReply::envelope(branchJson));
        QQuickItem *pay = shown(s("menuFooterPay"));
        QVERIFY(pay);
        click(pay);
        QVERIFY(waitOpened(s("cartSheet")));
        QTRY_VERIFY(rowOf(s("P-MILKTEA")) && rowOf(s("P-COLA")) && rowOf(s("P-JUICE")));
        QVERIFY(waitSettled());
        QCOMPARE(textOf(s("cartSheetTotal")), model->totalText());
        step(s("6-cart-sheet"));

        // Milk tea's take-away switched: its cup line comes or goes with it, and the total follows.
        QQuickItem *tea = rowOf(s("P-MILKTEA"));
        QVERIFY(tea);
        const bool wasTaken = product(s("P-MILKTEA")).toTake;
        const QString before = textOf(s("cartSheetTotal"));
        QQuickItem *takeAway = shown(s("cartTileTakeAway"), tea);
        QVERIFY(takeAway);
        click(takeAway);
        QTRY_COMPARE(product(s("P-MILKTEA")).toTake, !wasTaken);
        QTRY_VERIFY(rowOf(s("P-MILKTEA")) && bool(shown(s("cartTileContainer"), rowOf(s("P-MILKTEA")))) == !wasTaken);
        QTRY_VERIFY(textOf(s("cartSheetTotal")) != before);
        QCOMPARE(textOf(s("cartSheetTotal")), model->totalText());
        step(s("7-take-away"));

        // The juice removed after its question.
        QQuickItem *juice = rowOf(s("P-JUICE"));
        QVERIFY(juice);
        QQuickItem *remove = shown(s("cartTileDelete"), juice);
        QVERIFY(remove);
        click(remove);
        QTRY_VERIFY(shown(s("yesButton")));
        QVERIFY(waitSettled());
        step(s("8-remove-question"));
        QQuickItem *yes = shown(s("yesButton"));
        QVERIFY(yes);
        click(yes);
        QTRY_VERIFY(!rowOf(s("P-JUICE")));
        QCOMPARE(product(s("P-JUICE")).qty(), 0);
        QTRY_COMPARE(textOf(s("cartSheetTotal")), model->totalText());
        QVERIFY(waitSettled());
        step(s("9-removed"));

        // Pay: the payment screen opens and creates the order of the two lines left.
        QQuickItem *sheetPay = shown(s("cartSheetPay"));
        QVERIFY(sheetPay);
        click(sheetPay);
        QTRY_COMPARE(navigator->routes, QStringList{Routes::paymentWidget});
        QTRY_VERIFY(page() && page()->objectName() == s("paymentWidget"));
        QTRY_COMPARE(service->requestsTo(s("member/sale/create")).size(), 1);
        const QJsonObject order = service->requestsTo(s("member/sale/create")).first().json().toObject();
        QCOMPARE(order.value(s("branchId")).toString(), s("B1"));
        const QJsonArray items = order.value(s("items")).toArray();
        // The two products left, and the cup when the tea is taken away.
        QStringList ids;
        for (const QJsonValue &item : items)
            ids.append(item.toObject().value(s("productId")).toString());
        ids.sort();
        QStringList expected{s("P-COLA"), s("P-MILKTEA")};
        if (product(s("P-MILKTEA")).toTake)
            expected.append(s("PKG-CUP"));
        expected.sort();
        QCOMPARE(ids, expected);
        QTRY_VERIFY(DataProvider::instance()->memberSale() && DataProvider::instance()->memberSale()->no > 0);
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        // The payment screen is on top: the sheet stays open beneath it, hidden, and the
        // payment screen takes the taps.
        QObject *sheet = popupOf(s("cartSheet"));
        QVERIFY(sheet);
        QVERIFY(sheet->property("covered").toBool());
        QVERIFY(!sheet->property("visible").toBool());
        QVERIFY(!shown(s("cartSheetPay")));
        QTRY_VERIFY(PaymentHub::instance()->state() == HubConnection::State::Connected);
        step(s("10-payment"));

        // Leaving the payment screen cancels the order after its question and goes back to the
        // sheet, which shows again over the menu with the cart as it was.
        QQuickItem *close = shown(s("closeButton"), page());
        QVERIFY(close);
        click(close);
        QQuickItem *cancelYes = waitFor(s("yesButton"));
        QVERIFY(cancelYes);
        QVERIFY(waitSettled());
        step(s("11-cancel-question"));
        click(cancelYes);
        QTRY_VERIFY(page() && page()->objectName() == s("menuWidget"));
        QTRY_COMPARE(service->requestsTo(s("member/sale/cancel")).size(), 1);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QTRY_VERIFY(!sheet->property("covered").toBool());
        QVERIFY(sheet->property("opened").toBool());
        QTRY_VERIFY(shown(s("cartSheetPay")));
        QTRY_VERIFY(rowOf(s("P-MILKTEA")) && rowOf(s("P-COLA")));
        QCOMPARE(textOf(s("cartSheetTotal")), model->totalText());
        QVERIFY(waitSettled());
        step(s("12-back-to-sheet"));

        // The sheet takes taps again.
        QQuickItem *colaRow = rowOf(s("P-COLA"));
        QVERIFY(colaRow);
        QQuickItem *plus = shown(s("cartTilePlus"), colaRow);
        QVERIFY(plus);
        click(plus);
        QTRY_COMPARE(product(s("P-COLA")).qty(), 4);

        // Paying again and then going home (the stack replaced) closes the sheet with the pages.
        sheetPay = shown(s("cartSheetPay"));
        QVERIFY(sheetPay);
        click(sheetPay);
        QTRY_VERIFY(page() && page()->objectName() == s("paymentWidget"));
        QTRY_VERIFY(sheet->property("covered").toBool());
        QPointer<QObject> coveredSheet = sheet;
        QMetaObject::invokeMethod(window, "showMenu");
        QTRY_VERIFY(page() && page()->objectName() == s("menuWidget"));
        QTRY_VERIFY(!coveredSheet || !coveredSheet->property("visible").toBool());
        QVERIFY(waitNoOverlay());
        QTRY_VERIFY(!popupOf(s("cartSheet")));

        QVERIFY(await(PaymentHub::instance()->leaveAndStop()));
    }
};

QTEST_MAIN(TestKioskWalk)
#include "tst_kioskWalk.moc"
