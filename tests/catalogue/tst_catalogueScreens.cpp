/*
 * Opens the catalogue's modal sheets one after another in a single shared window, works them with
 * mouse clicks and a drag, and checks both what they show and what they send to a fake service. A
 * test starts a modal function, which hands back a pending result, waits until the sheet has
 * settled, saves a picture, ends the sheet by a choice or by closing the overlays, and only then
 * awaits the result. The window lives for the whole run, while the service data, the masters and
 * the loaded products are set up again before each test.
 */
#include "catalogueOrderSheet.h"
#include "dataProvider.h"
#include "demoCatalogue.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeMainService.h"
#include "loadingOverlay.h"
#include "pickerSheets.h"
#include "productActionSheets.h"
#include "productBranchesSheet.h"
#include "productIngredsSheet.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// Built during static initialisation, before QTEST_MAIN creates the application, so nothing used
// here may depend on an application object.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .width = 600,
    .height = 900,
    .imports = "import Vurn.Catalogue",
    .initialItem = R"(Rectangle { color: Theme.screenBackground })",
});

// Decodes UTF-8, which the Cyrillic titles compared below need; a Latin-1 conversion would garble
// them.
QString s(const char *text) { return QString::fromUtf8(text); }

// Filters by method because one path can serve several of them. The order of requestsTo is kept,
// and the drag test relies on that when it takes the last PUT.
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

// Reads the product as the service holds it now. An unknown id, or an entry that does not parse,
// gives a default Product instead of a failure here, so a mistyped id shows up only later in the
// calling test.
Product productOf(FakeMainService &service, const QString &id)
{
    for (const QJsonValue &v : service.collection(s("products"))) {
        if (v.toObject().value(s("id")).toString() == id) {
            const auto p = Product::fromJson(v.toObject());
            if (p)
                return *p;
        }
    }
    return Product();
}
} // namespace

// Each catalogue sheet on a window against the demo catalogue, with its pictures.
class TestCatalogueScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestCatalogueScreens()
        : ScreenHarness({.pictures = QStringLiteral("catalogueSheets")})
    {
    }

private:
    MainServiceFixture service;

    // Reports a missing item as false, since a QVERIFY ends only the function it stands in; the
    // caller wraps the call in QVERIFY to end the test itself.
    bool clickOn(const QString &name)
    {
        QQuickItem *item = waitFor(name);
        if (!item)
            return false;
        click(item);
        return true;
    }

    // The sheet by that name has risen and drawn its rows and pictures.
    bool shows(const QString &sheet)
    {
        // The order matters: the sheet must be open before its content can settle, the icons get
        // up to 5000 ms after that, and the last frame puts them on screen before a picture is
        // saved.
        return waitOpened(sheet) && waitSettled() && picturesSettled(QStringLiteral("svgIconImage"), 5000) && waitForFrame();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, QStringLiteral("tst_catalogueScreens")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // The service must be running and filled before its masters are read back into DataProvider.
    // The products are awaited here so that they are already loaded when a test opens its sheet.
    // If a check fails here, Qt Test skips the test function.
    void init()
    {
        TestSupport::freshState();
        Theme::instance()->setDark(false);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
        QList<Master> masters;
        for (const QJsonValue &v : service->collection(s("masters"))) {
            const auto m = Master::fromJson(v.toObject());
            QVERIFY(m);
            masters << *m;
        }
        DataProvider::instance()->setMasters(masters);
        QVERIFY(await(DataProvider::instance()->reqProducts(s("M1"), QString())));
    }

    // Runs after a failed test too, so a sheet left open by an early return does not cover the
    // shared window in the next test.
    void cleanup() { QVERIFY(closeOverlays()); }

    void theGroupsSheetAndItsEditor()
    {
        // The result stays pending while the sheet is open. Awaiting it here would hold up the
        // steps that close the sheet, so it is moved into await only after closeOverlays.
        auto opening = productGroupsModal(s("M1"), s("G-SOUP"));
        QVERIFY(shows(s("productGroupsSheet")));
        QVERIFY(waitFor(s("catalogueRow_3")));
        QVERIFY(shown(s("catalogueEditButton")));
        save(s("groups"));

        QVERIFY(clickOn(s("catalogueEditButton")));
        QVERIFY(shows(s("productGroupDetailSheet")));
        QCOMPARE(textOf(s("catalogueEditorTitle")), s("ШӨЛ"));
        save(s("group-editor"));
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(opening)));
    }

    void aDraggedGroupMovesAndTheOrdersAreSent()
    {
        auto opening = productGroupsModal(s("M1"), std::nullopt);
        QVERIFY(shows(s("productGroupsSheet")));
        QQuickItem *first = waitFor(s("catalogueRow_0"));
        QQuickItem *last = waitFor(s("catalogueRow_3"));
        QVERIFY(first && last);
        // Any saving still under way must end before the requests are cleared, or its PUTs would
        // be counted among the four expected after the drop.
        QTRY_VERIFY(OrderSaver::of(CatalogueKind::groups)->isIdle());
        service->clearRequests();

        // Press and hold the first row, drag it below the last one and let go.
        const QPoint start = first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
        // Aims at 90% of the last row's height, well past its middle, so that the drop lands at
        // index 3.
        const QPoint end = last->mapToScene(QPointF(last->width() / 2, last->height() * 0.9)).toPoint();
        QObject *sheet = popupOf(s("productGroupsSheet"));
        QVERIFY(sheet);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        // Held long enough: the sheet has taken up the first row.
        QTRY_COMPARE(sheet->property("dragFrom").toInt(), 0);
        // Multiplying before dividing spreads the steps evenly and makes the tenth land exactly on
        // the end point: over 300 pixels the pointer stands at 30, 60 and so on up to 300.
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(window, start + (end - start) * step / 10);
            QTest::qWait(16); // the finger's pace, not a wait for a result
        }
        save(s("groups-dragging"));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
        QTRY_VERIFY(OrderSaver::of(CatalogueKind::groups)->isIdle());
        // Moving the first of four rows to the end shifts the other three up, so all four orders
        // change and four PUTs go out. The moved group comes last, with the zero-based order 3.
        QTRY_COMPARE(calls(*service, "PUT", s("product/group")).size(), 4);
        const auto puts = calls(*service, "PUT", s("product/group"));
        QCOMPARE(puts.last().json().toObject().value(s("id")).toString(), s("G-FOOD"));
        QCOMPARE(puts.last().json().toObject().value(s("order")).toInt(), 3);
        QVERIFY(waitForFrame());
        // Looked up again, because before the drop this index belonged to another group. The title
        // counts from one, so order 3 reads as "4.".
        QQuickItem *moved = waitFor(s("catalogueRow_3"));
        QVERIFY(moved);
        QQuickItem *tile = find(s("catalogueTile"), moved);
        QVERIFY(tile);
        QCOMPARE(tile->property("title").toString(), s("4. Үндсэн хоол"));
        save(s("groups-dropped"));
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(opening)));
    }

    void theCategoriesSheet()
    {
        auto opening = productCategoriesModal(s("M1"), s("G-FOOD"), s("K-EU"));
        QVERIFY(shows(s("productCategoriesSheet")));
        QVERIFY(waitFor(s("catalogueRow_1")));
        save(s("categories"));
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(opening)));

        // This group has no categories: the empty notice takes the place of the rows, and there is
        // no choose button since nothing can be chosen.
        auto none = productCategoriesModal(s("M1"), s("G-SOUP"), std::nullopt);
        QVERIFY(shows(s("productCategoriesSheet")));
        QVERIFY(shown(s("catalogueEmpty")));
        QVERIFY(!shown(s("catalogueChooseButton")));
        save(s("categories-none"));
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(none)));
    }

    void theProductsBranches()
    {
        auto opening = productBranchesModal(s("P-SALMON"), s("M1"));
        QVERIFY(shows(s("productBranchesSheet")));
        QVERIFY(waitFor(s("productBranchRow_1")));
        save(s("product-branches"));
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(opening)));
    }

    void theContainerChooserAndTheActions()
    {
        auto choosing = productPackagesModal(productOf(*service, s("P-BUUZ")));
        QVERIFY(shows(s("productPackagesSheet")));
        QVERIFY(waitFor(s("productPackageRow_2")));
        save(s("containers"));
        QVERIFY(clickOn(s("productPackageRow_1")));
        QVERIFY(clickOn(s("productPackagesChoose")));
        // Two levels to unwrap: the outer one says that the task finished, the inner one that a
        // container was chosen. Row 1 is the second container, PKG-SOUP.
        const auto chosen = await(std::move(choosing));
        QVERIFY(chosen && *chosen);
        QCOMPARE(**chosen, s("PKG-SOUP"));

        auto more = productDetailMoreModal(productOf(*service, s("P-BUUZ")), s("M1"));
        QVERIFY(shows(s("productMoreSheet")));
        save(s("product-actions"));
        QQuickItem *toggle = waitFor(s("productActiveSwitch"));
        QVERIFY(toggle);
        click(toggle);
        // Both the request and the switch are waited for before the sheet is closed, so that the
        // product handed back already carries the new state.
        QTRY_COMPARE(calls(*service, "PUT", s("product")).size(), 1);
        QTRY_COMPARE(toggle->property("checked").toBool(), false);
        QVERIFY(closeOverlays());
        const auto left = await(std::move(more));
        QVERIFY(left);
        QVERIFY(!left->deleted);
        QCOMPARE(left->product.isActive, false);
    }

    void theIngredientIcons()
    {
        auto opening = productIngredsModal(productOf(*service, s("P-TSUIVAN")).ingreds);
        QVERIFY(shows(s("productIngredsSheet")));
        QVERIFY(waitFor(s("productIngredGroupRow_1")));
        save(s("ingredients"));
        QVERIFY(clickOn(s("productIngredGroupRow_0")));
        QVERIFY(shows(s("productIngredsItemSheet")));
        QVERIFY(waitFor(s("ingredIconRow_2")));
        save(s("ingredient-icons"));
        // Two sheets are stacked at this point; both have to go before the first one's result can
        // arrive.
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(opening)));
    }

    void thePickers()
    {
        auto products = productModal({productOf(*service, s("P-WATER"))});
        QVERIFY(shows(s("productPickerSheet")));
        QVERIFY(waitFor(s("productPickerRow_0")));
        save(s("product-picker"));
        QVERIFY(closeOverlays());
        QVERIFY(await(std::move(products)));

        auto branches = branchModal({});
        QVERIFY(shows(s("branchPickerSheet")));
        QVERIFY(clickOn(s("branchPickerRow_1")));
        QVERIFY(waitForFrame());
        save(s("branch-picker"));
        QVERIFY(clickOn(s("branchPickerChoose")));
        // Only the second row was clicked, so the result must hold exactly one branch, B2.
        const auto picked = await(std::move(branches));
        QVERIFY(picked && *picked);
        QCOMPARE((*picked)->branches.size(), 1);
        QCOMPARE((*picked)->branches.first().id, s("B2"));
    }
};

QTEST_MAIN(TestCatalogueScreens)
#include "tst_catalogueScreens.moc"
