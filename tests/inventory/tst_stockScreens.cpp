/*
 * Walks the stock pages in a real window, with a fake inventory service on the other end filled
 * with demo stock, and saves a picture once each stage has settled. The window is opened once for
 * the whole run, while init gives every test function a new service, a new token pair and a chosen
 * branch. The tests act on the items shown, then check both the page's model and the requests the
 * service recorded. Overlays must be fully open before they are clicked and gone before the next
 * step, so the waits between clicks are part of the sequence.
 */
#include "appSettings.h"
#include "balancePage.h"
#include "demoStock.h"
#include "fakeInventoryService.h"
#include "inventoriesPage.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "movementHistory.h"
#include "overlayBridge.h"
#include "recordingNavigator.h"
#include "qmlWarnings.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

namespace {
// The tests call showBalance and showHistory by name through invokeMethod, so the names and the
// number of arguments here have to match those calls.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .imports = "import Vurn.Inventory",
    .items = R"(    function showBalance(countMode, count) {
        return show(balance, {countMode: countMode, count: count})
    }
    function showHistory() { return show(history, {}) }

    Component { id: balance; BalancePage {} }
    Component { id: history; InventoriesPage {} }
)",
    .overlayFollowsStack = false,
});

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

IBranch branch(const char *oid, const char *name)
{
    IBranch b;
    b.oid = s(oid);
    b.name = s(name);
    return b;
}
} // namespace

// The stock screens on a window against the demo stock: a count walked from the balance to its
// close, the count history, and the movement history of a material.
class TestStockScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestStockScreens()
        : ScreenHarness({.pictures = QStringLiteral("stock")})
    {
    }

private:
    // Every QML warning of the test function fails it.
    std::unique_ptr<QmlWarnings> qmlWarnings;
    // Replaced in init, so the requests counted in a test, such as the single Inventory/end, are
    // those of the running test function alone.
    std::unique_ptr<FakeInventoryService> service;


    // Gives null when there is no page or when its model is of another type, so callers verify the
    // pointer before they use it. Every new page has its own model, which is why it is fetched
    // again after each showBalance.
    template <typename Model>
    Model *modelOf(QQuickItem *p) const
    {
        return p ? p->property("model").value<Model *>() : nullptr;
    }

    // Key events go to the item with active focus, so the text is typed only after the field has
    // really received it.
    void typeInto(QQuickItem *field, const QString &text)
    {
        QVERIFY(field);
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        type(text);
    }

    // Answers false for an item that is not shown instead of clicking on null, so the QVERIFY
    // around the call fails at the step that missed it.
    bool clickShown(const QString &name)
    {
        QQuickItem *item = shown(name);
        if (!item)
            return false;
        click(item);
        return true;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_stockScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // The order matters: the warnings are collected before anything else runs, the service has to
    // be started before its address and token pair are taken, and the branches have to be set
    // before chooseBranch can find IB1.
    void init()
    {
        qmlWarnings = std::make_unique<QmlWarnings>();
        TestSupport::freshState();
        Inventory::Core::forget();
        service = std::make_unique<FakeInventoryService>();
        QVERIFY(service->start() > 0);
        service->installFixtures();
        DemoStock::install(*service);
        AppSettings::instance().inventoryUrl = service->baseUrl();
        const auto pair = service->issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        InventoryProvider *provider = InventoryProvider::instance();
        provider->setMaster(IMaster{FakeInventoryService::fixtureMasterId, s("Демо ресторан"), FakeInventoryService::fixtureMasterCode, {}});
        provider->setIBranches({branch("IB1", "Төв салбар"), branch("IB2", "Зайсан салбар")});
        QVERIFY(provider->chooseBranch(s("IB1")));
        Theme::instance()->setDark(false);
    }

    // Overlays are closed while the service still exists. The report is copied out before the
    // collector is destroyed, and it is verified last because a failing QVERIFY2 leaves the
    // function at once.
    void cleanup()
    {
        QVERIFY(closeOverlays());
        service.reset();
        Inventory::Core::forget();
        const QString caught = qmlWarnings ? qmlWarnings->report() : QString();
        qmlWarnings.reset();
        QVERIFY2(caught.isEmpty(), qPrintable(caught));
    }

    void aCountFromBalanceToClose()
    {
        // The balance: read-only lines, the chooser, no note and no button.
        QMetaObject::invokeMethod(window, "showBalance", Q_ARG(QVariant, false), Q_ARG(QVariant, QVariantMap()));
        auto *balance = modelOf<BalancePageModel>(page());
        QVERIFY(balance);
        // The demo stock has four lines numbered from 0, so waiting for countLine_3 waits for the
        // last of them.
        QTRY_VERIFY(shown(s("countLine_3")));
        QCOMPARE(balance->state(), BalancePageModel::State::balance);
        QVERIFY(shown(s("balanceBranchButton")));
        QVERIFY(!shown(s("balanceNote")));
        QVERIFY(!shown(s("balanceSaveButton")));
        QVERIFY(waitForFrame());
        save(s("balance"));

        // A new count: two lines counted, the other two skipped.
        QMetaObject::invokeMethod(window, "showBalance", Q_ARG(QVariant, true), Q_ARG(QVariant, QVariantMap()));
        auto *count = modelOf<BalancePageModel>(page());
        QVERIFY(count);
        QTRY_VERIFY(shown(s("countLine_3")));
        QQuickItem *first = shown(s("countLine_0"));
        QVERIFY(first);
        // Every line has its own lineQty, so the search is limited to the children of this line.
        typeInto(find(s("lineQty"), first), s("22"));
        QQuickItem *second = shown(s("countLine_1"));
        QVERIFY(second);
        typeInto(find(s("lineQty"), second), s("41"));
        QTRY_COMPARE(textOf(s("lineDifference")), s("(+2.5)"));
        QQuickItem *note = shown(s("balanceNote"));
        QVERIFY(note);
        // Cyrillic cannot be typed key by key: the field takes the text as an input method would.
        note->forceActiveFocus();
        QVERIFY(note->setProperty("text", s("Оройн тооллого")));
        QTRY_COMPARE(count->note(), s("Оройн тооллого"));
        QVERIFY(waitForFrame());
        save(s("count-typed"));

        // Saving asks about the two lines not counted; "no" marks them.
        QVERIFY(clickShown(s("balanceSaveButton")));
        QVERIFY(waitFor(s("yesButton")));
        // The question may still be moving when its button first appears; the picture and the
        // click wait until it has settled.
        QVERIFY(waitSettled());
        save(s("count-uncounted-question"));
        QVERIFY(clickShown(s("noButton")));
        QTRY_VERIFY(count->markUncounted());
        QVERIFY(waitNoOverlay());
        QTRY_VERIFY(shown(s("lineNotCounted")));
        QVERIFY(waitForFrame());
        save(s("count-marked"));
        // Answering "no" only changes the page: up to here no count has been sent to the service.
        QVERIFY(service->requestsTo(s("Inventory")).isEmpty());

        // "yes" saves them as not counted; the page shows the saved count.
        QVERIFY(clickShown(s("balanceSaveButton")));
        QVERIFY(waitFor(s("yesButton")));
        QVERIFY(waitSettled());
        QVERIFY(clickShown(s("yesButton")));
        // Saving needs the service's reply, so it gets 15 seconds instead of the five that QTRY
        // allows by default.
        QTRY_COMPARE_WITH_TIMEOUT(count->state(), BalancePageModel::State::savedCount, 15000);
        QVERIFY(waitNoOverlay());
        QTRY_VERIFY(shown(s("balanceCloseButton")));
        QVERIFY(!shown(s("balanceBranchButton")));
        QVERIFY(waitForFrame());
        save(s("count-saved"));

        QVERIFY(clickShown(s("balanceCloseButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!count->showClose(), 15000);
        QVERIFY(waitNoOverlay());
        QTRY_VERIFY(!shown(s("balanceCloseButton")));
        QCOMPARE(service->requestsTo(s("Inventory/end")).size(), 1);
    }

    void theCountHistory()
    {
        // Records what the page asks to open instead of opening it, so the history stays in the
        // window for the second click. The recorded arguments are then used to show the count by
        // hand.
        RecordingNavigator navigator;
        QMetaObject::invokeMethod(window, "showHistory");
        auto *history = modelOf<InventoriesPageModel>(page());
        QVERIFY(history);
        // Today's count of the demo shows on the default period.
        QTRY_VERIFY(shown(s("countRow_0")));
        QCOMPARE(history->rows().size(), 1);
        QVERIFY(waitForFrame());
        save(s("history"));

        QVERIFY(clickShown(s("countRow_0")));
        QTRY_COMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.at(0).route, StockRoutes::balancePage);
        QVERIFY(clickShown(s("newCountButton")));
        QTRY_COMPARE(navigator.opened.size(), 2);
        QCOMPARE(navigator.opened.at(1).arguments.value(s("countMode")).toBool(), true);

        // The saved count from the row, opened as the history opens it.
        QMetaObject::invokeMethod(window, "showBalance", Q_ARG(QVariant, false),
                                  Q_ARG(QVariant, navigator.opened.at(0).arguments.value(s("count"))));
        QTRY_VERIFY(shown(s("countLine_2")));
        QTRY_VERIFY(shown(s("balanceCloseButton")));
        QVERIFY(waitForFrame());
        save(s("history-count"));
    }

    // 600 is also the width that the test restores at its end; 420 checks the same dialog in a
    // narrow window.
    void theMovementHistory_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 600;
        QTest::newRow("narrow") << 420;
    }

    void theMovementHistory()
    {
        QFETCH(int, width);
        window->setWidth(width);
        QTRY_COMPARE(window->width(), width);
        QMetaObject::invokeMethod(window, "showHistory");
        IMaterial beef;
        beef.id = s("MT1");
        beef.name = s("Үхрийн мах");
        beef.measure = IMeasureType::kilogram;
        Imaterialitem only;
        only.id = s("MI1");
        only.materialId = s("MT1");
        only.size = 1.0;
        beef.items = QList<Imaterialitem>{only};
        QPointer<MovementHistoryModel> movements;
        // The model is not reachable through a page, so it is taken from the request that opens
        // the dialog. The connection must exist before openMovementHistory runs; requests whose
        // model is of another type are passed over.
        const auto connection = connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                                        [&movements](int, const QString &, const QVariantMap &properties, bool) {
                                            if (auto *m = qobject_cast<MovementHistoryModel *>(properties.value(s("model")).value<QObject *>()))
                                                movements = m;
                                        });
        bool ended = false;
        // The task ends only when the dialog closes, so it cannot be awaited here. The callback
        // writes to a local variable, which is why the test waits for ended before it returns.
        Lifetime::deliver(openMovementHistory(beef), this, [&ended] { ended = true; });
        QVERIFY(waitOpened(s("invoiceItemDetailDialog")));
        QTRY_VERIFY(shown(s("movementRow_4")));
        QVERIFY(waitSettled());
        save(QString(s("movements-") + QTest::currentDataTag()));

        // The sale chip puts the sales first.
        disconnect(connection);
        QVERIFY(movements);
        // Checks that a purchase comes first before the chip is clicked; otherwise a sale in first
        // place afterwards would not prove that the rows were reordered.
        QCOMPARE(movements->rows().at(0).toMap().value(s("type")).toInt(), int(InvoiceType::purchase));
        QVERIFY(clickShown(s("typeChip_1")));
        QTRY_COMPARE(movements->rows().at(0).toMap().value(s("type")).toInt(), int(InvoiceType::sale));
        QVERIFY(waitForFrame());
        save(QString(s("movements-sales-first-") + QTest::currentDataTag()));

        QVERIFY(closeOverlays());
        QTRY_VERIFY(ended);
        // The window is shared by all test functions, so the narrow width must not be left behind.
        window->setWidth(600);
    }
};

QTEST_MAIN(TestStockScreens)
#include "tst_stockScreens.moc"
