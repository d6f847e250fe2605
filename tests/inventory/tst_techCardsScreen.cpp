#include "appSettings.h"
#include "demoMenu.h"
#include "demoTechCards.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "master.h"
#include "productsPage.h"
#include "qmlWarnings.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

namespace {
const QByteArray windowQml = ScreenHarness::stackWindow({
    .imports = "import Vurn.Inventory",
    .overlayFollowsStack = false,
});

QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The technology cards on a window against the demo menu and the demo cards: both pages, a card
// unfolded, the search, the delete question, light and dark.
class TestTechCardsScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestTechCardsScreen()
        : ScreenHarness({.pictures = QStringLiteral("techcards")})
    {
    }

private:
    // Every QML warning of the test function fails it.
    std::unique_ptr<QmlWarnings> qmlWarnings;
    std::unique_ptr<FakeInventoryService> inventory;
    MainServiceFixture main;


    ProductsPageModel *model() const
    {
        QQuickItem *p = page();
        return p ? p->property("model").value<ProductsPageModel *>() : nullptr;
    }

    bool clickShown(const QString &name, QQuickItem *under = nullptr)
    {
        QQuickItem *item = shown(name, under);
        if (!item)
            return false;
        click(item);
        return true;
    }

    bool inWindow(QQuickItem *item) const
    {
        if (!item)
            return false;
        const QPointF at = item->mapToScene(QPointF(0, 0));
        return at.x() >= 0 && at.x() + item->width() <= window->width();
    }

    // The page as the inventory home opens it: through the route registry, with the main
    // service's restaurant and the inventory restaurant.
    ProductsPageModel *openPage()
    {
        Master master;
        master.id = DemoMenu::masterId;
        master.code = FakeInventoryService::fixtureMasterCode;
        master.name = s("Хаан ресторан");
        const QVariantMap iMaster{{s("oid"), FakeInventoryService::fixtureMasterId}, {s("name"), s("Демо ресторан")},
                                  {s("code"), FakeInventoryService::fixtureMasterCode}};
        const auto opening = InventoryScreens::resolve(InventoryScreens::productsPage,
                                                       {{s("master"), QVariant::fromValue(master)},
                                                        {s("iMaster"), iMaster},
                                                        {s("masterId"), FakeInventoryService::fixtureMasterId}});
        if (!opening || !opening->page.toString().endsWith(s("/ProductsPage.qml")))
            return nullptr;
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, opening->page), Q_ARG(QVariant, opening->properties));
        return model();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_techCardsScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    void init()
    {
        qmlWarnings = std::make_unique<QmlWarnings>();
        TestSupport::freshState();
        Inventory::Core::forget();
        inventory = std::make_unique<FakeInventoryService>();
        QVERIFY(inventory->start() > 0);
        inventory->installFixtures();
        DemoTechCards::install(*inventory);
        AppSettings::instance().inventoryUrl = inventory->baseUrl();
        const auto pair = inventory->issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        QVERIFY(main.start());
        DemoMenu::seed(*main);
        FakeMainService *service = main.get();
        main->on("GET", s("products"), [service](const RecordedRequest &) {
            return FakeReply::envelope(DemoMenu::products(*service));
        });
    }

    void cleanup()
    {
        QVERIFY(closeOverlays());
        main.stop();
        inventory.reset();
        Inventory::Core::forget();
        Theme::instance()->setDark(false);
        const QString caught = qmlWarnings ? qmlWarnings->report() : QString();
        qmlWarnings.reset();
        QVERIFY2(caught.isEmpty(), qPrintable(caught));
    }

    void bothPages_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void bothPages()
    {
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Theme::instance()->setDark(dark);
        ProductsPageModel *cards = openPage();
        QVERIFY(cards);
        // Both restaurants arrived: the main one's name is the subtitle, the inventory one's
        // products are asked for.
        QCOMPARE(cards->master().name, s("Хаан ресторан"));
        QCOMPARE(cards->iMaster().value(s("oid")).toString(), FakeInventoryService::fixtureMasterId);
        QTRY_VERIFY(shown(s("productGroup_4")));
        QCOMPARE(inventory->requestsTo(s("master/products")).constFirst().rawQuery, s("&masterId=IM1"));
        QCOMPARE(main->requestsTo(s("products")).constFirst().queryValue(s("masterId")), DemoMenu::masterId);
        QVERIFY(!shown(s("productsButton")));
        QVERIFY(waitForFrame());
        save(s("cards-") + tag);

        // The first card unfolded: its lines with their amounts, then its buttons.
        QQuickItem *first = shown(s("productGroup_0"));
        QVERIFY(first);
        QVERIFY(clickShown(s("groupToggle"), first));
        QTRY_VERIFY(shown(s("productLine_0_1")));
        QVERIFY(shown(s("productButtons_0")));
        QVERIFY(!cards->iProducts().constFirst().display);
        QVERIFY(waitForFrame());
        save(s("card-unfolded-") + tag);

        // Page 1 through its tab: the menu products still to register and the button.
        QVERIFY(clickShown(s("titleTab_1")));
        QTRY_COMPARE(cards->page(), 1);
        QTRY_VERIFY(shown(s("newProduct_0")));
        // The pages slide: wait until the row has come into the window.
        QTRY_VERIFY(inWindow(shown(s("newProduct_0"))));
        QVERIFY(shown(s("productsButton")));
        QCOMPARE(cards->buttonTitle(), s("Бүгдийг сонгох"));
        // The chosen tab is drawn in the theme's text colour, which the dark theme makes light.
        QQuickItem *tabText = shown(s("titleTabText_1"));
        QVERIFY(tabText);
        QCOMPARE(tabText->property("color").value<QColor>(), Theme::instance()->property("outline").value<QColor>());
        QVERIFY(clickShown(s("newProduct_0")));
        QTRY_COMPARE(cards->buttonTitle(), s("Нэмэх (+1)"));
        QVERIFY(waitForFrame());
        save(s("unregistered-") + tag);
    }

    // A card's row unfolds from anywhere on it: its title as well as its chevron, and folds the
    // same way.
    void wholeRowUnfolds_data()
    {
        QTest::addColumn<qreal>("across");
        QTest::newRow("title") << 0.3;
        QTest::newRow("chevron") << 0.97;
    }

    void wholeRowUnfolds()
    {
        QFETCH(qreal, across);
        ProductsPageModel *cards = openPage();
        QVERIFY(cards);
        QTRY_VERIFY(shown(s("productGroup_4")));
        QQuickItem *first = shown(s("productGroup_0"));
        QVERIFY(first);
        QQuickItem *header = shown(s("groupSectionHeader"), first);
        QVERIFY(header);
        QVERIFY(!shown(s("productButtons_0")));
        QVERIFY(waitForFrame());
        const QPoint at = header->mapToScene(QPointF(header->width() * across, header->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QTRY_VERIFY(shown(s("productButtons_0")));
        QVERIFY(!cards->iProducts().constFirst().display);
        QVERIFY(waitForFrame());
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QTRY_VERIFY(!shown(s("productButtons_0")));
        QVERIFY(cards->iProducts().constFirst().display);
    }

    void editorOpens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void editorOpens()
    {
        QFETCH(bool, dark);
        Theme::instance()->setDark(dark);
        ProductsPageModel *cards = openPage();
        QVERIFY(cards);
        QTRY_VERIFY(shown(s("productGroup_4")));
        QQuickItem *first = shown(s("productGroup_0"));
        QVERIFY(first);
        QVERIFY(clickShown(s("groupToggle"), first));
        QTRY_VERIFY(shown(s("productButtons_0")));
        // The unfolded card's lines and buttons take their places when it is next laid out,
        // before the frame that shows them: the tap waits for that frame, as a user's does.
        QVERIFY(waitForFrame());
        QQuickItem *buttons = shown(s("productButtons_0"));
        QVERIFY(buttons);
        QVERIFY(clickShown(s("addButton"), buttons));
        QVERIFY(waitOpened(s("materialsPickerDialog")));
        QVERIFY(waitSettled());
        save(s("editor-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(inventory->requestsTo(s("productMaterial")).isEmpty());

        // Once the picker is gone, the card is read again.
        QVERIFY(closeOverlays());
        QTRY_COMPARE(inventory->requestsTo(s("productMaterial")).size(), 1);
        QCOMPARE(inventory->requestsTo(s("productMaterial")).constFirst().rawQuery, s("&productId=P1"));
        QTRY_VERIFY(shown(s("productGroup_0")));
    }

    void failureShowsAsFailure()
    {
        inventory->script("GET", s("master/products"), FakeReply::failure(s("Алдаа")));
        ProductsPageModel *cards = openPage();
        QVERIFY(cards);
        QTRY_VERIFY(!cards->busy());
        QQuickItem *error = shown(s("productsError"));
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(), Lang::get(s("error_occurred")));
        QVERIFY(!shown(s("productsEmpty")));
        // The menu products still came: page 1 offers them all.
        QCOMPARE(cards->newProductCount(), int(DemoMenu::products(*main).size()));
        QVERIFY(waitForFrame());
        save(s("load-failed"));
    }

    void searchAndDelete()
    {
        ProductsPageModel *cards = openPage();
        QVERIFY(cards);
        QTRY_VERIFY(shown(s("productGroup_4")));
        QQuickItem *search = shown(s("productsSearch"));
        QVERIFY(search);
        // Cyrillic cannot be typed key by key: the field takes the text as an input method would.
        search->forceActiveFocus();
        QVERIFY(search->setProperty("text", s("цуй")));
        QTRY_COMPARE(cards->productRows().size(), 1);
        QTRY_VERIFY(!shown(s("productGroup_1")));
        QQuickItem *only = shown(s("productGroup_0"));
        QVERIFY(only);
        QVERIFY(clickShown(s("groupToggle"), only));
        QTRY_VERIFY(shown(s("productButtons_0")));
        QVERIFY(waitForFrame());
        save(s("search"));

        // The delete button asks first; "no" keeps the card.
        QQuickItem *buttons = shown(s("productButtons_0"));
        QVERIFY(buttons);
        QVERIFY(clickShown(s("deleteButton"), buttons));
        QVERIFY(waitFor(s("yesButton")));
        QVERIFY(waitSettled());
        save(s("delete-question"));
        QVERIFY(clickShown(s("noButton")));
        QVERIFY(waitNoOverlay());
        QVERIFY(inventory->requestsTo(s("product")).isEmpty());
        QCOMPARE(cards->iProducts().size(), 5);
    }
};

QTEST_MAIN(TestTechCardsScreen)
#include "tst_techCardsScreen.moc"
