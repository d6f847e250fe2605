/*
 * Walks the materials page through its catalogue, search, sheets, dialogs and drawer, checking
 * properties of named items and saving a picture of each state. The window and the fake service
 * live for the whole run; each test function loads the page anew through the window's show
 * function. Steps inside a test depend on the ones before, because a category can be tapped after
 * its group is chosen and an overlay must be closed before the page beneath is used again. A
 * warning catcher spans init() to cleanup(), which fails the function if QML complained anywhere
 * in between.
 */
#include "appSettings.h"
#include "demoInventory.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "materialItemsSheetModel.h"
#include "materialsModel.h"
#include "qmlWarnings.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

using Inventory::Core;

namespace {
// Decodes as UTF-8 because names and expected titles are Cyrillic.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A window with a page stack and nothing of the materials screen in it; the tests put the page in
// by URL.
const QByteArray windowQml = ScreenHarness::stackWindow({.width = 800});

const QString materialsPage = QStringLiteral("qrc:/Vurn/Inventory/qml/MaterialsPage.qml");
} // namespace

// The materials screen in a window against the demo inventory: the catalogue of a category, a
// material's sheet with its variants, the variant dialog, the groups drawer and the variants
// sheet, in light and dark.
class TestMaterialsScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestMaterialsScreen() : ScreenHarness({.pictures = QStringLiteral("materials")}) {}

private:
    // Every QML warning of the test function fails it.
    std::unique_ptr<QmlWarnings> qmlWarnings;
    std::unique_ptr<FakeInventoryService> inventory;


    // For rows and tiles whose click area is a child named tileTap. Clicking the child reaches the
    // handler even if it does not fill the row; without such a child the row itself is clicked.
    bool tapTile(const QString &name)
    {
        QQuickItem *row = waitFor(name, 5000);
        if (!row)
            return false;
        QQuickItem *tap = find(s("tileTap"), row);
        click(tap ? tap : row);
        return true;
    }

    // For chips, buttons and fields that take the click themselves. It does not look for a tileTap
    // child, so tiles that have one are better opened with tapTile().
    bool tap(const QString &name)
    {
        QQuickItem *item = waitFor(name, 5000);
        if (!item)
            return false;
        click(item);
        return true;
    }

private slots:
    // The service must be running before its base URL is stored, and the URL must be stored before
    // the page loads, because the page fetches its data from there.
    void initTestCase()
    {
        TestSupport::isolate();
        inventory = std::make_unique<FakeInventoryService>();
        QVERIFY(inventory->start() > 0);
        DemoInventory::install(*inventory);
        AppSettings::instance().inventoryUrl = inventory->baseUrl();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_materialsScreen")), qPrintable(failure()));
    }

    // Closes the window while the service still exists, so no late request of the page meets a
    // destroyed server.
    void cleanupTestCase()
    {
        closeWindow();
        inventory.reset();
    }

    // The catcher is created first, so warnings raised while the state is being reset are counted
    // as well. The pair and the restaurant come after the reset, ready for the page that the test
    // then opens.
    void init()
    {
        qmlWarnings = std::make_unique<QmlWarnings>();
        TestSupport::freshState();
        const auto pair = inventory->issuePair();
        Core::setPair(pair.first, pair.second);
        IMaster master;
        master.oid = FakeInventoryService::fixtureMasterId;
        master.name = s("Демо ресторан");
        master.code = FakeInventoryService::fixtureMasterCode;
        InventoryProvider::instance()->setMaster(master);
    }

    // Overlays are closed while the catcher still listens, so warnings from their closing are
    // reported too.
    void cleanup()
    {
        QVERIFY(closeOverlays());
        Theme::instance()->setDark(false);
        // The text is copied out and the catcher destroyed before the check, because a failing
        // QVERIFY2 returns at once and would leave the catcher in place.
        const QString caught = qmlWarnings ? qmlWarnings->report() : QString();
        qmlWarnings.reset();
        QVERIFY2(caught.isEmpty(), qPrintable(caught));
    }

    // The technology card's line view: each line in the line editor, the quantity only on a
    // line with a size.
    void technologyCardLines()
    {
        Theme::instance()->setDark(false);
        // The function is defined in QML, whose untyped parameters are QVariant to the meta-object
        // system; other argument types would not match the call.
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, materialsPage), Q_ARG(QVariant, QVariantMap()));
        QTRY_VERIFY(page() && page()->objectName() == s("materialsPage"));
        auto *model = page()->property("model").value<MaterialsModel *>();
        QVERIFY(model);
        IProduct product;
        product.oid = s("IP1");
        product.name = s("Бууз");
        product.code = s("B1");
        // Two lines that differ in what the editor depends on: this one has a size and a quantity,
        // the next has neither.
        IProductMaterial sized;
        sized.oid = s("PM1");
        sized.materialId = s("MT1");
        sized.name = s("Үхрийн мах");
        sized.measure = IMeasureType::kilogram;
        sized.size = 1.0;
        sized.qty = 0.2;
        IProductMaterial unsized;
        unsized.materialId = s("MT2");
        unsized.name = s("Гурил");
        product.productMaterials = {sized, unsized};
        // No groups or materials are passed, since a product that already has lines opens straight
        // in the line view.
        model->initDialog(product, {}, {});
        QVERIFY(model->showLines());
        QQuickItem *first = waitFor(s("pickerLine_0"), 5000);
        QVERIFY(first);
        QQuickItem *second = waitFor(s("pickerLine_1"));
        QVERIFY(second);
        // Both rows contain an editor of the same object name, so each is searched for inside its
        // own row; a search from the page would find the same one twice.
        auto *firstEditor = first->findChild<QQuickItem *>(s("parentItemWidget"));
        auto *secondEditor = second->findChild<QQuickItem *>(s("parentItemWidget"));
        QVERIFY(firstEditor && secondEditor);
        // The size 1.0 of the first line brings up the quantity field, and the missing size of the
        // second hides it. The price is checked to be hidden on the first.
        QVERIFY(firstEditor->property("showQuantity").toBool());
        QVERIFY(!secondEditor->property("showQuantity").toBool());
        QVERIFY(!firstEditor->property("showPrice").toBool());
        QVERIFY(waitForFrame());
        save(s("technology-card-lines"));
    }

    void catalogue_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // One long walk per theme. Each picture is saved after a frame or after the overlay has
    // settled, so none is taken halfway through an animation.
    void catalogue()
    {
        QFETCH(bool, dark);
        Theme::instance()->setDark(dark);
        const QString theme = dark ? s("dark") : s("light");
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, materialsPage), Q_ARG(QVariant, QVariantMap()));
        QTRY_VERIFY(page() && page()->objectName() == s("materialsPage"));

        // The groups, then a group's categories, then a category's materials.
        // The chips are laid out once both are there.
        QVERIFY(waitFor(s("groupChip_1"), 5000));
        // An item can exist before it has its final position, and a click aimed at the old one
        // would miss.
        QVERIFY(waitForFrame());
        QVERIFY(tap(s("groupChip_0")));
        QVERIFY(waitFor(s("categoryTile_1")));
        QVERIFY(waitForFrame());
        QVERIFY(tap(s("categoryTile_0")));
        // Waiting for the fifth row means the list has filled at least that far, so the rows above
        // it can be read without a further wait.
        QQuickItem *first = waitFor(s("materialRow_4"), 5000);
        QVERIFY(first);
        QQuickItem *row = shown(s("materialRow_0"));
        QVERIFY(row);
        QCOMPARE(row->property("title").toString(), s("Үхрийн мах"));
        // This fifth material is the one opened later as not taken up; its subtitle is the
        // translated label followed directly by the count.
        QCOMPARE(shown(s("materialRow_4"))->property("subTitle").toString(),
                 Lang::get(s("materials_sub_material_count")) + s("0 / 2"));
        QVERIFY(shown(s("materialSearch")));
        QVERIFY(waitForFrame());
        save(s("catalogue-") + theme);

        // Typing opens the suggestion box over the category.
        QVERIFY(tap(s("materialSearch")));
        QQuickItem *search = shown(s("materialSearch"));
        QVERIFY(search);
        // The text is set once the field has focus, as it would be when typed, and the suggestion
        // box is awaited after that. Further down the field is emptied and loses focus, which must
        // hide the box before the rows under it are tapped.
        QTRY_VERIFY(search->hasActiveFocus());
        search->setProperty("text", s("мах")); // the key table of the test library has no Cyrillic
        QQuickItem *fifth = waitFor(s("suggestion_4"), 5000);
        QVERIFY(fifth);
        QVERIFY(shown(s("suggestionBox")));
        QVERIFY(waitForFrame());
        save(s("search-") + theme);
        QQuickItem *field = shown(s("materialSearch"));
        QVERIFY(field);
        field->setProperty("text", QString());
        field->setFocus(false);
        QTRY_VERIFY(!shown(s("suggestionBox")));

        // A material's sheet with its variant; a tapped variant opens its dialog.
        QVERIFY(tapTile(s("materialRow_0")));
        QVERIFY(waitOpened(s("materialSheet")));
        QVERIFY(waitFor(s("variantRow_0")));
        QQuickItem *header = shown(s("materialSheetHeader"));
        QVERIFY(header);
        QCOMPARE(header->property("title").toString(), Lang::get(s("materials_edit")));
        QVERIFY(waitSettled());
        save(s("material-") + theme);
        // The variant dialog opens on top of the sheet, and the closeOverlays() call below takes
        // both away.
        QVERIFY(tap(s("variantRow_0")));
        QVERIFY(waitOpened(s("materialItemDialog")));
        QQuickItem *size = waitFor(s("variantSize"));
        QVERIFY(size);
        // The comparison is on text, so a size of one has to be written as 1, without decimals.
        QCOMPARE(size->property("text").toString(), s("1"));
        QVERIFY(waitSettled());
        save(s("variant-") + theme);
        QVERIFY(closeOverlays());

        // A catalogue material not taken up: its variants' boxes and the take-up button.
        QVERIFY(tapTile(s("materialRow_4")));
        QVERIFY(waitOpened(s("materialSheet")));
        QQuickItem *buttons = waitFor(s("materialButtons"));
        QVERIFY(buttons);
        // Searched within the sheet's button bar, so that a button of the same name elsewhere on
        // the page is not taken for it.
        auto *primary = buttons->findChild<QQuickItem *>(s("addButton"));
        QVERIFY(primary);
        QCOMPARE(primary->property("title").toString(), Lang::get(s("materials_activate")));
        // Adding a variant is not offered while the material is still to be taken up.
        QVERIFY(!shown(s("variantAdd")));
        QVERIFY(waitSettled());
        save(s("catalogue-material-") + theme);
        QVERIFY(closeOverlays());

        // The groups drawer.
        QVERIFY(tap(s("materialsMenu")));
        QQuickItem *third = waitFor(s("drawerGroup_2"), 5000);
        QVERIFY(third);
        QVERIFY(waitFor(s("drawerCategory_0_2")));
        QObject *drawer = page()->findChild<QObject *>(s("materialsDrawer"));
        QVERIFY(drawer);
        // A drawer's position runs from 0 to 1 as it slides in; waiting for 1 keeps a half-open
        // drawer out of the picture.
        QTRY_VERIFY(drawer->property("position").toDouble() >= 1.0);
        QVERIFY(waitForFrame());
        save(s("drawer-") + theme);
        // Earlier steps have already loaded materials, so the count is taken just before closing.
        // Closing the drawer must send exactly one more request, such as a fourth after three.
        const int loads = inventory->requestsTo(s("materials")).size();
        QMetaObject::invokeMethod(drawer, "close");
        QTRY_COMPARE(inventory->requestsTo(s("materials")).size(), loads + 1);
        QVERIFY(waitNoOverlay(5000));

        // The variants sheet of the stock documents.
        IMaterial cup;
        // This material is built by hand and passed directly to the sheet, so the check does not
        // rest on what the service holds.
        cup.id = s("MT9");
        cup.name = s("Цаасан аяга");
        cup.measure = IMeasureType::unit;
        Imaterialitem a;
        a.id = s("MI7");
        a.masterMaterialItemId = s("MI7-link");
        a.name = s("Дунд");
        a.color = s("Цагаан");
        a.size = 250;
        // A copy of the first variant with ids, name, colour and size replaced; whatever else the
        // first one holds stays equal.
        Imaterialitem b = a;
        b.id = s("MI8");
        b.masterMaterialItemId = s("MI8-link");
        b.name = s("Том");
        b.color = s("Бор");
        b.size = 350;
        cup.items = QList<Imaterialitem>{a, b};
        // Shared and captured by value, because the answer may arrive after a failed check has
        // left this function. The flag is separate because an empty optional is itself a possible
        // answer.
        auto chosen = std::make_shared<std::optional<QList<Imaterialitem>>>();
        auto done = std::make_shared<bool>(false);
        // The window is the context object, so the callback is not run once the window is gone.
        QCoro::connect(showMaterialItemsModal(cup, QString(), true), window, [chosen, done](auto answer) {
            *chosen = answer;
            *done = true;
        });
        QVERIFY(waitOpened(s("materialItemsSheet")));
        QVERIFY(tapTile(s("variantChoice_1")));
        // The choose button turns active after a variant is marked. It is looked up again at each
        // poll and tested for null, because it may not be visible yet.
        QTRY_VERIFY(shown(s("variantsChoose")) && shown(s("variantsChoose"))->property("isActive").toBool());
        QVERIFY(waitSettled());
        save(s("variants-") + theme);
        QVERIFY(tap(s("variantsChoose")));
        QTRY_VERIFY(*done);
        QVERIFY(chosen->has_value());
        QCOMPARE((*chosen)->size(), 1);
        // The tapped choice has index 1, which is the second variant, MI8; the one not tapped must
        // not be in the answer.
        QCOMPARE((*chosen)->first().id, std::optional<QString>(s("MI8")));
    }
};

// Runs with a GUI application, which the window needs.
QTEST_MAIN(TestMaterialsScreen)
#include "tst_materialsScreen.moc"
