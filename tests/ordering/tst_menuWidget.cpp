/*
 * Runs the menu's model without a window against a service, a device and an overlay host that are
 * all fakes, and checks what it decides. A test sets the shared state and the device first, then
 * opens a model, which asks the service for the branch's menu and fills the menu that DataProvider
 * shares. Results are read back from the model, from that shared menu, from Utils::state() and
 * from the requests the service recorded. Since the state and the provider outlive a single test,
 * init() resets them before each run. Replies, dialogs and the search's pause arrive through the
 * event loop, so checks that depend on them wait with QTRY or qWaitFor.
 */
#include "branch.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "extensions.h"
#include "fakeMainService.h"
#include "lang.h"
#include "menuFakes.h"
#include "menuFooter.h"
#include "menuWidgetModel.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

// The menu screen's decisions without a window: opening, loading and its failure road, the
// search, the footer's buttons and sizes, the product area's columns and the pickup marking.
class TestMenuWidget : public QObject
{
    Q_OBJECT

private:
    // One fixture object serves the whole class, but init() starts it before each run. The tests
    // that count requests rely on that count beginning at zero.
    MainServiceFixture service;
    // Held by pointer so that init() can put a new one in place: switches, roles and counters
    // changed by one test do not reach the next.
    std::unique_ptr<FakeMenuDevice> device;
    std::unique_ptr<FakeOverlayHost> host;

    static DataProvider *provider() { return DataProvider::instance(); }

    // A menu model opened on branch B1 (or the kiosk role's branch) and loaded.
    std::unique_ptr<MenuWidgetModel> opened(bool kiosk, const QString &branchId = QStringLiteral("B1"))
    {
        // The branch and the kiosk flag go in before open(), because open() sends the request that
        // depends on them.
        auto model = std::make_unique<MenuWidgetModel>();
        model->setBranchId(branchId);
        model->setKiosk(kiosk);
        model->open();
        // Both conditions are needed: a failed load leaves the shared menu empty, so it runs into
        // the 5 s limit and gives null. Callers therefore check the pointer before they use it.
        if (!QTest::qWaitFor([&] { return !provider()->menu().products.isEmpty() && !model->busy(); }, 5000))
            return nullptr;
        return model;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // QtTest calls this before every data row, not just once per test function, so each row starts
    // from the same state.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        provider()->initSale();
        device = std::make_unique<FakeMenuDevice>();
        // Differs from B1 and B9, the branches the tests hand in, so a request shows which of the
        // two sources the branch came from.
        device->role.branchId = QStringLiteral("KIOSK-BRANCH");
        device->role.deviceId = QStringLiteral("D1");
        device->role.isKiosk = true;
        host = std::make_unique<FakeOverlayHost>();
    }

    // The models belong to the test functions and are gone by now, so the device and the host go
    // last, in the reverse of the order init() made them.
    void cleanup()
    {
        host.reset();
        device.reset();
    }

    // In kiosk mode pickup and vip are kept, while none and delivery become restaurant. The user
    // and manager rows keep what was selected, even none.
    void orderTypeOnOpening_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<OrderType>("selected");
        QTest::addColumn<OrderType>("inEffect");
        QTest::newRow("kiosk pickup") << AppMode::kiosk << OrderType::pickup << OrderType::pickup;
        QTest::newRow("kiosk vip") << AppMode::kiosk << OrderType::vip << OrderType::vip;
        QTest::newRow("kiosk none") << AppMode::kiosk << OrderType::none << OrderType::restaurant;
        QTest::newRow("kiosk delivery") << AppMode::kiosk << OrderType::delivery << OrderType::restaurant;
        QTest::newRow("user pickup") << AppMode::user << OrderType::pickup << OrderType::pickup;
        QTest::newRow("manager vip") << AppMode::manager << OrderType::vip << OrderType::vip;
        QTest::newRow("user none") << AppMode::user << OrderType::none << OrderType::none;
    }

    void orderTypeOnOpening()
    {
        QFETCH(AppMode, mode);
        QFETCH(OrderType, selected);
        QFETCH(OrderType, inEffect);
        QCOMPARE(MenuWidgetModel::orderTypeOnOpening(mode, selected), inEffect);
    }

    // A kiosk opened with "" shows its role's branch; other modes the branch they were given.
    void branchOfTheMenu_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("asked");
        QTest::newRow("kiosk, no branch") << AppMode::kiosk << QString() << QStringLiteral("KIOSK-BRANCH");
        // In kiosk mode the role's branch wins even when another one was given: B9 goes in,
        // KIOSK-BRANCH is asked for.
        QTest::newRow("kiosk, another branch") << AppMode::kiosk << QStringLiteral("B9") << QStringLiteral("KIOSK-BRANCH");
        QTest::newRow("user") << AppMode::user << QStringLiteral("B9") << QStringLiteral("B9");
    }

    void branchOfTheMenu()
    {
        QFETCH(AppMode, mode);
        QFETCH(QString, given);
        QFETCH(QString, asked);
        // The mode must be set before the model opens, as it decides the branch. The kiosk flag is
        // true in all three rows, so the flag alone does not select the role's branch.
        Utils::state().setAppMode(mode);
        const auto model = opened(true, given);
        QVERIFY(model);
        const auto calls = service->requestsTo(QStringLiteral("branch/menu"));
        // Exactly one request: opening must not load the menu twice.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().queryValue(QStringLiteral("branchId")), asked);
        QCOMPARE(calls.first().queryValue(QStringLiteral("role")), QStringLiteral("0"));
        QCOMPARE(model->menuBranchId(), asked);
        // The device's opening is counted in kiosk mode only; the user row leaves the counter at
        // 0.
        QCOMPARE(device->openings, mode == AppMode::kiosk ? 1 : 0);
    }

    // An order id makes the cart go to that order; "" is no order id.
    void memberSaleId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("an order") << QStringLiteral("SALE-7");
        QTest::newRow("empty") << QString();
    }

    void memberSaleId()
    {
        QFETCH(QString, id);
        // The provider is shared, so an order left in it would make the check below pass or fail
        // for the wrong reason. Cleared here, a member sale found later can only come from this
        // opening.
        provider()->setMemberSale(std::nullopt);
        // Built by hand, since opened() has no way to pass an order id, and the id has to be set
        // before open().
        auto model = std::make_unique<MenuWidgetModel>();
        model->setBranchId(QStringLiteral("B1"));
        model->setMemberSaleId(id);
        model->open();
        QTRY_VERIFY(!provider()->menu().products.isEmpty() && !model->busy());
        QCOMPARE(provider()->hasMemberSale(), !id.isEmpty());
        if (!id.isEmpty())
            QCOMPARE(provider()->memberSale()->id, id);
    }

    // A failed load shows the reply's message, then the screen closes with no answer; the
    // shared menu stays empty. A reply that does not read takes the same road.
    void loadFailure_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("refused by the service") << 0;
        QTest::newRow("server status") << 1;
        QTest::newRow("unreadable menu") << 2;
    }

    void loadFailure()
    {
        QFETCH(int, how);
        // Takes the place of the demo menu's handler until init() installs that one again. The
        // row's number is captured by value because the handler outlives this function.
        service->on("GET", QStringLiteral("branch/menu"), [how](const RecordedRequest &) {
            if (how == 0)
                return FakeReply::failure(QStringLiteral("Салбар олдсонгүй"));
            if (how == 1)
                return FakeReply::raw(500, "oops");
            // The envelope itself is well formed; only "groups" holds a text where a list belongs.
            // The request thus succeeds and the failure comes from reading the menu.
            return FakeReply::envelope(QJsonObject{{QStringLiteral("groups"), QStringLiteral("not a list")}});
        });
        // Both the dialog recorder and the spy below must exist before open(), or the message and
        // the close request could pass unseen.
        TestSupport::RecordingDialogs dialogs;
        MenuWidgetModel model;
        QSignalSpy closes(&model, &MenuWidgetModel::closeRequested);
        model.setBranchId(QStringLiteral("B1"));
        model.open();
        QTRY_COMPARE(closes.size(), 1);
        // The first argument of closeRequested is the screen's answer; an empty text means it
        // closed without one.
        QCOMPARE(closes.first().first().toString(), QString());
        QCOMPARE(dialogs.infos.size(), 1);
        QVERIFY(!dialogs.infos.first().isEmpty());
        // Only the refusal carries a text from the service that can be compared word for word. For
        // the other two rows it is enough that one message with some text was shown.
        if (how == 0)
            QCOMPARE(dialogs.infos.first(), QStringLiteral("Салбар олдсонгүй"));
        QVERIFY(provider()->menu().products.isEmpty());
        QVERIFY(provider()->menu().groups.isEmpty());
        QVERIFY(!model.showFooter());
    }

    // Refreshing shows the menu as the service has it now: a card whose product changed its
    // price and name shows the new ones, though it stands where it stood.
    void refreshShowsChangedProducts()
    {
        const auto model = opened(false);
        QVERIFY(model);
        ProductGridModel *cards = model->cards();
        QVERIFY(cards && cards->rowCount() > 0);
        const Product before = cards->data(cards->index(0), ProductGridModel::ProductRole).value<Product>();
        QVERIFY(!before.id.isEmpty());
        // A reference into the service's own data: what is changed here is what its next menu
        // reply contains.
        QJsonArray &products = service->collection(QStringLiteral("menu.products"));
        bool changed = false;
        for (qsizetype i = 0; i < products.size(); ++i) {
            // toObject() gives a copy, so the edited product has to be put back with replace() for
            // the service to see it.
            QJsonObject product = products.at(i).toObject();
            if (product.value(QStringLiteral("id")).toString() != before.id)
                continue;
            product.insert(QStringLiteral("name"), QStringLiteral("Шинэ нэр"));
            product.insert(QStringLiteral("price"), product.value(QStringLiteral("price")).toDouble() + 500);
            products.replace(i, product);
            changed = true;
        }
        // Without this check a product id missing from the collection would leave the menu
        // unchanged, and the failure further down would point at the refresh instead.
        QVERIFY(changed);

        model->refreshData();
        // The first request came from opened(), the second from this refresh. Waiting for the
        // count before busy() makes sure the new load has really been sent.
        QTRY_COMPARE(service->requestsTo(QStringLiteral("branch/menu")).size(), 2);
        QTRY_VERIFY(!model->busy());
        QTRY_COMPARE(cards->data(cards->index(0), ProductGridModel::ProductRole).value<Product>().name,
                     QStringLiteral("Шинэ нэр"));
        const Product after = cards->data(cards->index(0), ProductGridModel::ProductRole).value<Product>();
        // The same id at row 0 proves that the card was updated in place, not that another product
        // moved to the top.
        QCOMPARE(after.id, before.id);
        QCOMPARE(after.price, before.price + 500);
    }

    // A pull while the menu loads is loaded once that load ended, and its menu is the one kept:
    // the late answer of the older load never replaces it.
    void aPullDuringALoadKeepsTheNewerMenu()
    {
        const auto model = opened(false);
        QVERIFY(model);
        ProductGridModel *cards = model->cards();
        QVERIFY(cards && cards->rowCount() > 0);
        const QList<RecordedRequest> sent = service->requestsTo(QStringLiteral("branch/menu"));
        QCOMPARE(sent.size(), 1);
        const Product before = cards->data(cards->index(0), ProductGridModel::ProductRole).value<Product>();
        // Built before the product is renamed, so this reply carries the old name. Its 400 ms
        // delay keeps the load running while the second pull is made.
        FakeReply late = FakeReply::envelope(DemoMenu::menu(*service, sent.first().queryValue(QStringLiteral("role")).toInt()));
        late.delayMs = 400;
        // Meant for the next request alone; the one after it must get the installed handler's
        // reply, which holds the new name.
        service->script("GET", QStringLiteral("branch/menu"), late);
        model->refreshData();
        // Once the service has seen request 2, the delayed reply is taken and the load is under
        // way; only then may the product change and the second pull follow.
        QTRY_COMPARE(service->requestsTo(QStringLiteral("branch/menu")).size(), 2);

        QJsonArray &products = service->collection(QStringLiteral("menu.products"));
        bool changed = false;
        for (qsizetype i = 0; i < products.size(); ++i) {
            QJsonObject product = products.at(i).toObject();
            if (product.value(QStringLiteral("id")).toString() != before.id)
                continue;
            product.insert(QStringLiteral("name"), QStringLiteral("Шинэ нэр"));
            products.replace(i, product);
            changed = true;
        }
        QVERIFY(changed);
        model->refreshData();
        QVERIFY(model->busy());
        // The second pull sends nothing yet: the count stays at 2 while the older load is running.
        QCOMPARE(service->requestsTo(QStringLiteral("branch/menu")).size(), 2);
        QTRY_VERIFY(!model->busy());
        // The pull that waited became request 3. This plain comparison relies on busy() staying
        // true across both loads, from the delayed one to the end of the one that follows.
        QCOMPARE(service->requestsTo(QStringLiteral("branch/menu")).size(), 3);
        QTRY_COMPARE(cards->data(cards->index(0), ProductGridModel::ProductRole).value<Product>().name,
                     QStringLiteral("Шинэ нэр"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("nothing") << QStringLiteral("zzzz-none") << 0;
        QTest::newRow("every product, at most five") << QString() << 5;
    }

    // Offers come 300 ms after typing pauses: at most five, name or code, ignoring case.
    void search()
    {
        // The mode and the device's switch are set before opening. The switch is awaited below
        // because the device's record may arrive later than the menu.
        Utils::state().setAppMode(AppMode::kiosk);
        device->search = true;
        const auto model = opened(true);
        QVERIFY(model);
        QTRY_VERIFY(model->searchVisible());
        const QList<Product> products = provider()->menu().products;
        // More than five products are needed for the limit of five to show, and for index 3 to
        // exist.
        QVERIFY(products.size() > 5);

        // By code, in another case, after the pause in typing only.
        const Product target = products.at(3);
        QVERIFY(!target.code.isEmpty());
        // Two texts in a row stand for quick typing. Nothing may open right after them, and the
        // offers that come later must belong to the second text.
        model->setSearchText(target.code.left(1));
        model->setSearchText(target.code.toLower());
        QVERIFY(!model->searchOpen());
        QTRY_VERIFY(model->searchOpen());
        const QVariantList offers = model->searchResults();
        QVERIFY(!offers.isEmpty());
        // Asked with the code in its own case while the model was given lower case; equal counts
        // and the same first name show that case does not matter.
        const QList<Product> expected = MenuWidgetModel::matching(products, target.code, 5);
        QCOMPARE(offers.size(), expected.size());
        QCOMPARE(offers.first().toMap().value(QStringLiteral("name")).toString(), expected.first().name);

        // By name; a text common to many gives five.
        const QList<Product> all = MenuWidgetModel::matching(products, QStringLiteral(" "), 100);
        QCOMPARE(MenuWidgetModel::matching(products, target.name.toUpper(), 5).first().id,
                 MenuWidgetModel::matching(products, target.name, 5).first().id);
        // Every name in this copy ends in " Хоол", so searching for "хоол" fits all of them, in
        // Cyrillic and in another case. The result must be the first five in menu order.
        QList<Product> many = products;
        for (Product &p : many)
            p.name += QStringLiteral(" Хоол");
        const QList<Product> five = MenuWidgetModel::matching(many, QStringLiteral("хоол"), 5);
        QCOMPARE(five.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(five.at(i).id, many.at(i).id);
        Q_UNUSED(all)

        // Nothing matches: no offers (the screen says so) and Enter adds nothing.
        model->setSearchText(QStringLiteral("zzzz-none"));
        QTRY_VERIFY(model->searchOpen() && model->searchResults().isEmpty());
        model->submitSearch();
        QCOMPARE(provider()->menu().totalQty(), 0);

        // Enter adds the first product that matches; choosing an offer adds that one.
        model->setSearchText(target.code);
        // Enter does not wait for the pause in typing: the product is in the cart as soon as this
        // returns.
        model->submitSearch();
        QCOMPARE(provider()->menu().totalQty(), 1);
        QCOMPARE(provider()->menu().selectedProducts().first().id, expected.first().id);
        // The offers still come after the pause, and choosing row 0 needs them to be there.
        QTRY_VERIFY(!model->searchResults().isEmpty());
        model->chooseSearchResult(0);
        QCOMPARE(provider()->menu().totalQty(), 2);

        // The clear button empties the text, then gives the focus away.
        QVERIFY(model->clearSearch());
        QCOMPARE(model->searchText(), QString());
        // The return value tells whether there was a text to empty: true the first time, false now
        // that the field is already empty.
        QVERIFY(!model->clearSearch());
    }

    // The search field follows the device record's switch; a failed load keeps it as it was.
    void searchFollowsTheDevice_data()
    {
        // 1 on, 0 off, -1 the device record did not load.
        QTest::addColumn<int>("useSearch");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << 1 << true;
        QTest::newRow("off") << 0 << false;
        // A new model starts with the field hidden, so keeping it as it was means hidden here.
        QTest::newRow("failed") << -1 << false;
    }

    void searchFollowsTheDevice()
    {
        QFETCH(int, useSearch);
        QFETCH(bool, shown);
        Utils::state().setAppMode(AppMode::kiosk);
        // Turns the row's number into the fake's three states: -1 gives no value, 1 gives true, 0
        // gives false.
        device->search = useSearch < 0 ? std::nullopt : std::optional<bool>(useSearch == 1);
        const auto model = opened(true);
        QVERIFY(model);
        QTRY_COMPARE(model->searchVisible(), shown);
    }

    // The footer's sign-in, cancel and pay buttons by mode and role.
    void footerButtons_data()
    {
        // Cancel needs both kiosk mode and the kiosk role; the rows that have just one of them
        // expect false. Being logged in follows from the token alone, where an empty one means a
        // guest. The manager's vip order is the row whose pay button reads "to_order".
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("kioskRole");
        QTest::addColumn<QString>("token");
        QTest::addColumn<OrderType>("orderType");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("payKey");
        QTest::newRow("kiosk role") << AppMode::kiosk << true << "T" << OrderType::restaurant << true << true << "pay1";
        QTest::newRow("kiosk mode, another role") << AppMode::kiosk << false << "T" << OrderType::restaurant << true << false << "pay1";
        QTest::newRow("user signed in") << AppMode::user << true << "T" << OrderType::pickup << true << false << "pay1";
        QTest::newRow("guest") << AppMode::user << true << "" << OrderType::pickup << false << false << "pay1";
        QTest::newRow("table service") << AppMode::manager << true << "T" << OrderType::vip << true << false << "to_order";
    }

    void footerButtons()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, kioskRole);
        QFETCH(QString, token);
        QFETCH(OrderType, orderType);
        QFETCH(bool, loggedIn);
        QFETCH(bool, cancel);
        QFETCH(QString, payKey);
        Utils::state().setAppMode(mode);
        Utils::state().setSelectedOrderType(orderType);
        Utils::state().setUserToken(token);
        device->role.isKiosk = kioskRole;
        const auto model = opened(true);
        QVERIFY(model);
        // With an empty cart there is no footer and it takes up no height, even though the menu is
        // loaded.
        QVERIFY(!model->showFooter());
        QCOMPARE(model->footerHeight(), 0.0);
        // Goes straight to the provider, past the cards: the footer follows the shared cart,
        // whichever way a product got into it.
        provider()->addMemberSaleItem(provider()->menu().products.first());
        QVERIFY(model->showFooter());
        QCOMPARE(model->loggedIn(), loggedIn);
        QCOMPARE(model->showCancel(), cancel);
        QCOMPARE(model->payText(), Lang::get(payKey));
        QCOMPARE(model->cartProducts().size(), 1);
        QCOMPARE(model->totalText(), ExtendedDouble::toMoneyWithCurrency(provider()->menu().totalPrice()));

        // The cancel button asks first; "yes" empties the cart and the footer.
        TestSupport::RecordingDialogs dialogs;
        // The answers are used up in order. The first cancelOrder() gets "no" and must leave the
        // cart alone, the second gets "yes" and empties it.
        dialogs.yesNoAnswers = {DialogAnswer::no, DialogAnswer::yes};
        model->cancelOrder();
        QTRY_COMPARE(dialogs.questions.size(), 1);
        QVERIFY(model->showFooter());
        model->cancelOrder();
        QTRY_VERIFY(!model->showFooter());
        QCOMPARE(dialogs.questions.last(), Lang::get(QStringLiteral("cancel_sale")));
    }

    void signInOpensLogin()
    {
        // Has to be in place before signIn(), so that the route is recorded. The model is not
        // opened, as signing in needs no menu.
        RecordingNavigator navigator;
        MenuWidgetModel model;
        model.signIn();
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::login);
        QCOMPARE(navigator.opened.first().arguments.value(QStringLiteral("showBackButton")).toBool(), true);
    }

    void footerSizes_data()
    {
        QTest::addColumn<bool>("kiosk");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("strip");
        QTest::addColumn<double>("pay");
        QTest::addColumn<bool>("row");
        QTest::addColumn<double>("reserved");
        QTest::addColumn<double>("factor");
        // portrait kiosk on a wide screen: 24 x 2.5 + 40 = 100
        QTest::newRow("kiosk portrait 1280") << true << 1280.0 << 1920.0 << true << 2.5 << 100.0 << 100.0 << true << 100.0 << 2.0;
        // At 1200 the scale is still 1.5, so the pay part is 24 x 1.5 + 40 = 76. Strip and pay
        // part stand side by side, and the height reserved is that of the pay part.
        QTest::newRow("kiosk portrait 1200") << true << 1200.0 << 1920.0 << true << 1.5 << 72.0 << 76.0 << true << 76.0 << 1.5;
        // Too narrow for a row, so the two parts are stacked: 76 + 72 = 148.
        QTest::newRow("kiosk portrait 800") << true << 800.0 << 1280.0 << true << 1.5 << 72.0 << 76.0 << false << 148.0 << 1.5;
        // A guest has no strip, which leaves only the pay part's 76 of the 148 above.
        QTest::newRow("kiosk portrait 800, guest") << true << 800.0 << 1280.0 << false << 1.5 << 72.0 << 76.0 << false << 76.0 << 1.5;
        // landscape adds 80
        QTest::newRow("kiosk landscape 1920") << true << 1920.0 << 1080.0 << true << 1.5 << 72.0 << 156.0 << true << 156.0 << 1.5;
        // Landscape and stacked: 24 x 1.5 + 40 + 80 = 156 for the pay part, plus 72 for the strip,
        // makes 228.
        QTest::newRow("kiosk landscape 900") << true << 900.0 << 600.0 << true << 1.5 << 72.0 << 156.0 << false << 228.0 << 1.5;
        QTest::newRow("user portrait 400") << false << 400.0 << 800.0 << true << 1.0 << 56.0 << 64.0 << false << 120.0 << 1.2;
        // This row and the next pin the limit for a row: 999 still stacks, 144 + 56 = 200, while
        // 1000 puts the parts side by side and reserves 144.
        QTest::newRow("user landscape 999") << false << 999.0 << 600.0 << true << 1.0 << 56.0 << 144.0 << false << 200.0 << 1.2;
        QTest::newRow("user landscape 1000") << false << 1000.0 << 600.0 << true << 1.0 << 56.0 << 144.0 << true << 144.0 << 1.2;
    }

    void footerSizes()
    {
        QFETCH(bool, kiosk);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, loggedIn);
        QFETCH(double, scale);
        QFETCH(double, strip);
        QFETCH(double, pay);
        QFETCH(bool, row);
        QFETCH(double, reserved);
        QFETCH(double, factor);
        // A square window counts as portrait, since only a width greater than the height makes it
        // landscape.
        const bool portrait = !(width > height);
        QCOMPARE(MenuFooter::scale(kiosk, portrait, width), scale);
        QCOMPARE(MenuFooter::productsHeight(kiosk, portrait, width), strip);
        // Takes the expected scale from the row, not the result of scale(), so an error in one
        // function does not show up as an error in the other.
        QCOMPARE(MenuFooter::payHeight(scale, portrait), pay);
        QCOMPARE(MenuFooter::isRow(width), row);
        QCOMPARE(MenuFooter::height(row, loggedIn, pay, strip), reserved);
        QCOMPARE(MenuFooter::tileFactor(kiosk, portrait, width), factor);
        QCOMPARE(MenuFooter::tileWidth(scale), 80 * scale);
    }

    void columns_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        // The limit lies just above 1200: at 1200 each arrangement gives 90, and beyond it they
        // part into 60 for vertical, 120 for portrait and 102 for landscape.
        QTest::newRow("vertical wide") << true << true << 1201.0 << 60;
        QTest::newRow("vertical 1200") << true << true << 1200.0 << 90;
        QTest::newRow("portrait wide") << false << true << 1440.0 << 120;
        QTest::newRow("portrait 1200") << false << true << 1200.0 << 90;
        QTest::newRow("landscape wide") << false << false << 1920.0 << 102;
        QTest::newRow("landscape 1200") << false << false << 1200.0 << 90;
        QTest::newRow("landscape narrow") << false << false << 800.0 << 90;
    }

    void columns()
    {
        QFETCH(bool, vertical);
        QFETCH(bool, portrait);
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(MenuWidgetModel::columnsFor(vertical, portrait, width), columns);
    }

    // The grid takes the screen's column count; the vertical arrangement needs a portrait window.
    void productArea()
    {
        // Set before the model opens, so that the device already asks for the vertical arrangement
        // when the model reads it.
        device->vertical = true;
        const auto model = opened(false);
        QVERIFY(model);
        model->setScreenWidth(1920);
        model->setScreenHeight(1080);
        QVERIFY(!model->vertical());
        // 1920 x 1080 is landscape, so the device's wish is not followed and the wide landscape
        // count applies.
        QCOMPARE(model->cards()->columns(), 102);
        // Only the height changes: 2400 exceeds the width of 1920, the window becomes portrait,
        // and the arrangement and column count follow without another load.
        model->setScreenHeight(2400);
        QVERIFY(model->vertical());
        QCOMPARE(model->cards()->columns(), 60);
        QVERIFY(model->cards()->rowCount() > 0);
    }

    // With pickup selected every product shown is marked for take-away.
    void pickupMarksEveryProduct_data()
    {
        QTest::addColumn<OrderType>("selected");
        QTest::addColumn<bool>("toTake");
        QTest::newRow("pickup") << OrderType::pickup << true;
        QTest::newRow("eat in") << OrderType::restaurant << false;
    }

    void pickupMarksEveryProduct()
    {
        QFETCH(OrderType, selected);
        QFETCH(bool, toTake);
        Utils::state().setSelectedOrderType(selected);
        const auto model = opened(false);
        QVERIFY(model);
        ProductGridModel *cards = model->cards();
        // A loop over no cards would check nothing, so there must be at least one.
        QVERIFY(cards->rowCount() > 0);
        for (const Product &p : cards->products())
            QCOMPARE(p.toTake, toTake);
        // Another group keeps the rule.
        const QList<ProductGroup> groups = provider()->menu().groups;
        // Row 1 is tapped next, which needs a second group.
        QVERIFY(groups.size() > 1);
        model->tapGroup(1);
        QTRY_COMPARE(Utils::state().selectedGroupId(), groups.at(1).id);
        for (const Product &p : cards->products())
            QCOMPARE(p.toTake, toTake);
    }

    // A group behind a PIN asks for the role's PIN only when the role has one; the choice is
    // remembered across loads.
    void groupPinGate_data()
    {
        QTest::addColumn<bool>("roleHasPin");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("selected");
        // The answer is what the PIN overlay hands back: "true" for the right PIN, an empty text
        // when it was dismissed. A role without a PIN opens no overlay, so its answer is not used.
        QTest::newRow("role without PIN") << false << QString() << true;
        QTest::newRow("right PIN") << true << QStringLiteral("true") << true;
        QTest::newRow("dismissed") << true << QString() << false;
    }

    void groupPinGate()
    {
        QFETCH(bool, roleHasPin);
        QFETCH(QString, answer);
        QFETCH(bool, selected);
        Utils::state().setAppMode(AppMode::manager);
        device->role.hasPin = roleHasPin;
        device->role.pin = QStringLiteral("1234");
        const auto model = opened(false);
        QVERIFY(model);
        // A copy of the list, so the iterator into it stays valid when the refresh below replaces
        // the shared menu's groups.
        const QList<ProductGroup> groups = provider()->menu().groups;
        const auto pinGroup = std::find_if(groups.cbegin(), groups.cend(), [](const ProductGroup &g) { return g.hasPin; });
        QVERIFY(pinGroup != groups.cend());
        const int row = int(pinGroup - groups.cbegin());
        const QString before = Utils::state().selectedGroupId();
        model->tapGroup(row);
        if (roleHasPin) {
            QTRY_COMPARE(host->openCount(OverlayBridge::Kind::Pin), 1);
            // The overlay is handed the PIN of the role, not one belonging to the group.
            QCOMPARE(host->opened.last().properties.value(QStringLiteral("pin")).toString(), QStringLiteral("1234"));
            QVERIFY(host->answerLast(OverlayBridge::Kind::Pin, answer));
        }
        // After a dismissal the group selected before the tap must still be the selected one.
        QTRY_COMPARE(Utils::state().selectedGroupId(), selected ? pinGroup->id : before);
        if (selected) {
            // Loading again replaces the groups, and the one behind the PIN must still be selected
            // without asking a second time.
            model->refreshData();
            QTRY_VERIFY(!model->busy() && !provider()->menu().groups.isEmpty());
            QTRY_COMPARE(model->strip()->selectedName(), pinGroup->name);
        }
    }

    // The app bar's actions: the kiosk's need the parameter and kiosk mode; the mode switch
    // needs the parameter and two roles, in any mode.
    void appBarActions_data()
    {
        // The vip action needs a cash desk on top of what the kiosk's actions need: the first row
        // has the actions but no cash desk, and the user row has a cash desk but not kiosk mode.
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("kiosk");
        QTest::addColumn<int>("roles");
        QTest::addColumn<bool>("cashDesk");
        QTest::addColumn<bool>("kioskActions");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("modeSwitch");
        QTest::newRow("kiosk") << AppMode::kiosk << true << 1 << false << true << false << false;
        QTest::newRow("kiosk cash desk, two roles") << AppMode::kiosk << true << 2 << true << true << true << true;
        QTest::newRow("user, two roles") << AppMode::user << true << 2 << true << false << false << true;
        QTest::newRow("kiosk mode, not a kiosk menu") << AppMode::kiosk << false << 2 << true << false << false << false;
    }

    void appBarActions()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, kiosk);
        QFETCH(int, roles);
        QFETCH(bool, cashDesk);
        QFETCH(bool, kioskActions);
        QFETCH(bool, vip);
        QFETCH(bool, modeSwitch);
        Utils::state().setAppMode(mode);
        device->roles = roles;
        device->cashDesk = cashDesk;
        // Not opened on purpose: these answers come from the flag, the mode and the device, and
        // need no menu.
        MenuWidgetModel model;
        model.setKiosk(kiosk);
        QCOMPARE(model.kioskActions(), kioskActions);
        QCOMPARE(model.showVip(), vip);
        QCOMPARE(model.showModeSwitch(), modeSwitch);
    }
};

// Runs with a QCoreApplication, so the tests need no display. The moc include that follows is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMenuWidget)
#include "tst_menuWidget.moc"
