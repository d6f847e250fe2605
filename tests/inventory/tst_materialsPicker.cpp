/*
 * Clicks through the materials picker in a real window and checks the answer its coroutine gives
 * back. One fake service and one window serve the whole run, while init() resets the state before
 * each data row and reads the groups and materials again over HTTP. A test starts runPicker(),
 * which suspends while the dialog is open, then drives the dialog by object names and polls the
 * model that the popup exposes. When the dialog closes, the coroutine resumes and fills the shared
 * Outcome, which the test waits for. The service has to be started and its URL put in the settings
 * before init() can read anything.
 */
#include "appSettings.h"
#include "demoInventory.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "loadingOverlay.h"
#include "materialsModel.h"
#include "materialsPicker.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

using Inventory::Core;

namespace {
// The literals hold Cyrillic text, so the bytes are decoded as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QByteArray windowQml = ScreenHarness::stackWindow({.width = 800});

using Answer = std::optional<QList<IProductMaterial>>;

// Holds the picker's answer once it has closed.
struct Outcome
{
    // Tells a picker that is still open from one that closed without an answer, since lines is
    // empty in both cases.
    bool done = false;
    Answer lines;
};

// The parameters are taken by value because the coroutine outlives the call, and references would
// dangle after the first suspension. The shared outcome stays valid even when a failed check has
// already left the test function.
QCoro::Task<> runPicker(std::shared_ptr<Outcome> outcome, std::optional<IProduct> product, QList<IGroup> groups,
                        QList<IMaterial> materials, bool barrierDismissible)
{
    auto opening = openMaterialsPicker(FakeInventoryService::fixtureMasterId, std::move(product), std::move(groups),
                                       std::move(materials), barrierDismissible);
    // The answer is stored before done is set, so a test that sees done may read lines straight
    // away.
    outcome->lines = co_await std::move(opening);
    outcome->done = true;
}
} // namespace

// The materials picker opened over a window on the demo inventory: a material picked in the
// stock document's picker and in the technology card's, the answer each gives, and which one a
// tap beside it closes.
class TestMaterialsPicker : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestMaterialsPicker() : ScreenHarness({.pictures = QStringLiteral("materials-picker")}) {}

private:
    std::unique_ptr<FakeInventoryService> inventory;
    QList<IGroup> groups;
    QList<IMaterial> materials;

    // Some items keep their click area in a child named tileTap; the click goes there when it
    // exists and otherwise to the item itself. An item that does not show within five seconds
    // gives false, so the caller's QVERIFY reports the step that failed.
    bool tap(const QString &name)
    {
        QQuickItem *item = waitFor(name, 5000);
        if (!item)
            return false;
        QQuickItem *tileTap = find(s("tileTap"), item);
        click(tileTap ? tileTap : item);
        return true;
    }

    // Picks the first material of the first category of a group, waiting for each step to show.
    bool pickFirstMaterial(MaterialsModel *model, int group)
    {
        // The count is taken before the taps so that the last wait can ask for exactly one more
        // line, for example 0 before and 1 after, whatever the picker already held.
        const qsizetype before = model->productMaterials().size();
        // The model must have the group before the next tap, and a frame must pass so that the
        // category tiles are laid out where the click will land.
        if (!tap(s("groupChip_%1").arg(group)) || !QTest::qWaitFor([model] { return model->selectedGroup().has_value(); })
            || !waitForFrame())
            return false;
        if (!tap(s("categoryTile_0")) || !QTest::qWaitFor([model] { return model->selectedCategory().has_value(); })
            || !waitForFrame())
            return false;
        return tap(s("materialRow_0"))
               && QTest::qWaitFor([model, before] { return model->productMaterials().size() == before + 1; });
    }

    // Gives null when the dialog is not open or its model property holds another type. The pointer
    // is borrowed, and the model is destroyed with the dialog.
    MaterialsModel *pickerModel() const
    {
        QObject *popup = popupOf(s("materialsPickerDialog"));
        return popup ? popup->property("model").value<MaterialsModel *>() : nullptr;
    }

    // Passing this product makes the picker a technology card's; its oid P1 is looked for again in
    // the saved request.
    static IProduct product()
    {
        IProduct p;
        p.oid = s("P1");
        p.name = s("Бууз");
        p.code = s("PR-001");
        p.masterId = FakeInventoryService::fixtureMasterId;
        return p;
    }

private slots:
    // The order matters: isolation comes before any setting is touched, and the base URL is read
    // after the service has started. The short closing delay keeps the waits for the loading
    // overlay brief.
    void initTestCase()
    {
        TestSupport::isolate();
        inventory = std::make_unique<FakeInventoryService>();
        QVERIFY(inventory->start() > 0);
        DemoInventory::install(*inventory);
        AppSettings::instance().inventoryUrl = inventory->baseUrl();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_materialsPicker")), qPrintable(failure()));
    }

    // The window goes first, so nothing shown in it can still ask a service that has been
    // destroyed.
    void cleanupTestCase()
    {
        closeWindow();
        inventory.reset();
    }

    // Runs before each data row, so no row sees the groups, materials or selections of the one
    // before.
    void init()
    {
        TestSupport::freshState();
        // The pair is issued after the state reset, which could otherwise wipe it, and before the
        // two reads below.
        const auto pair = inventory->issuePair();
        Core::setPair(pair.first, pair.second);
        IMaster master;
        master.oid = FakeInventoryService::fixtureMasterId;
        master.name = s("Демо ресторан");
        master.code = FakeInventoryService::fixtureMasterCode;
        InventoryProvider::instance()->setMaster(master);
        const auto groupReply = TestSupport::await(IGroup::getGroups(FakeInventoryService::fixtureMasterId));
        QVERIFY(groupReply && groupReply->status);
        const auto readGroups = IGroup::fromListJson(groupReply->data);
        QVERIFY(readGroups && !readGroups->isEmpty());
        groups = *readGroups;
        const auto materialReply = TestSupport::await(IMaterial::getMaterials(FakeInventoryService::fixtureMasterId));
        QVERIFY(materialReply && materialReply->status);
        const auto readMaterials = IMaterial::fromListJson(materialReply->data);
        QVERIFY(readMaterials && !readMaterials->isEmpty());
        materials = *readMaterials;
        // Drops the reads made above, so that the tests count just the requests the picker itself
        // sends.
        inventory->clearRequests();
    }

    // Qt Test calls this after a failed row too, so a dialog left open or the dark theme does not
    // carry over to the next row.
    void cleanup()
    {
        QVERIFY(closeOverlays());
        Theme::instance()->setDark(false);
    }

    // A material picked from the list comes back as a new line; the technology card's picker
    // saves its new lines first, the stock document's answers at once.
    void picksAMaterial_data()
    {
        QTest::addColumn<bool>("technologyCard");
        QTest::addColumn<bool>("dark");
        QTest::newRow("stock document") << false << false;
        QTest::newRow("stock document, dark") << false << true;
        QTest::newRow("technology card") << true << false;
    }

    void picksAMaterial()
    {
        QFETCH(bool, technologyCard);
        QFETCH(bool, dark);
        Theme::instance()->setDark(dark);
        auto outcome = std::make_shared<Outcome>();
        // The call returns once the coroutine suspends, with the dialog still opening. The dropped
        // task does not stop the coroutine; its result arrives through outcome. An empty product
        // selects the stock document's picker, which is also the one opened as dismissible.
        runPicker(outcome, technologyCard ? std::optional<IProduct>(product()) : std::nullopt, groups, materials,
                  !technologyCard);
        QVERIFY(waitOpened(s("materialsPickerDialog")));
        MaterialsModel *model = pickerModel();
        QVERIFY(model);
        // Becomes null when the model is destroyed, which the last check of this test relies on.
        const QPointer<MaterialsModel> held(model);
        QCOMPARE(model->isInvoice(), !technologyCard);
        QCOMPARE(model->use(), technologyCard ? MaterialsModel::Use::technologyCard : MaterialsModel::Use::stockDocument);
        QVERIFY(!find(s("materialsAppBar")));

        QVERIFY(pickFirstMaterial(model, 0));
        QVERIFY(waitForFrame());
        // The name joins the kind of picker, the view and the theme, so the dark stock document
        // gives document-list-dark and no row overwrites another's picture.
        save(s("%1-list-%2").arg(technologyCard ? s("card") : s("document"), dark ? s("dark") : s("light")));

        // The same button serves two steps: this press moves from the catalogue to the chosen
        // lines, and the next one, in the line view, closes the picker with its answer.
        QVERIFY(tap(s("pickerButton")));
        QTRY_VERIFY(model->showLines());
        QVERIFY(waitFor(s("pickerLine_0")));
        if (technologyCard)
            model->setLineQty(0, s("0.2"));
        QVERIFY(waitForFrame());
        save(s("%1-lines-%2").arg(technologyCard ? s("card") : s("document"), dark ? s("dark") : s("light")));

        QVERIFY(tap(s("pickerButton")));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->lines);
        QCOMPARE(outcome->lines->size(), 1);
        const IProductMaterial line = outcome->lines->first();
        // MT1 is the first material of the first category of group 0, the one pickFirstMaterial()
        // taps.
        QCOMPARE(line.materialId.value_or(QString()), s("MT1"));
        QCOMPARE(line.size, std::optional<double>(1.0));
        // The answered line has no oid in either picker, even after the technology card has sent
        // it to be saved.
        QVERIFY(!line.oid);
        const auto saves = inventory->requestsTo(s("productMaterials"));
        QCOMPARE(saves.size(), technologyCard ? 1 : 0);
        if (technologyCard) {
            // The body is an array with one object per line; it must carry the product's oid and
            // the quantity 0.2 typed in the line view.
            const QJsonArray sent = saves.first().json().toArray();
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().toObject().value(s("productId")).toString(), s("P1"));
            QCOMPARE(sent.first().toObject().value(s("qty")).toDouble(), 0.2);
        }
        QVERIFY(waitNoOverlay());
        // The model goes with its dialog.
        QTRY_VERIFY(!held);
    }

    // Only the stock document's picker closes on a tap beside it, and then answers nothing.
    void tapBeside_data()
    {
        QTest::addColumn<bool>("technologyCard");
        QTest::newRow("stock document") << false;
        QTest::newRow("technology card") << true;
    }

    void tapBeside()
    {
        QFETCH(bool, technologyCard);
        auto outcome = std::make_shared<Outcome>();
        runPicker(outcome, technologyCard ? std::optional<IProduct>(product()) : std::nullopt, groups, materials,
                  !technologyCard);
        QVERIFY(waitOpened(s("materialsPickerDialog")));
        MaterialsModel *model = pickerModel();
        QVERIFY(model);
        QVERIFY(pickFirstMaterial(model, 0));

        // The point lies in the window's top left corner, outside the dialog's box. A material has
        // already been picked, so an empty answer shows that the pick was dropped.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(4, 4));
        if (technologyCard) {
            // Still open after the frame that would have closed it.
            QVERIFY(waitForFrame());
            QVERIFY(waitSettled());
            QVERIFY(!outcome->done);
            QVERIFY(find(s("materialsPickerBox")));
            QVERIFY(closeOverlays());
        }
        // Both rows end here: the stock document closed by the tap itself, the technology card by
        // closeOverlays(). Neither gives lines.
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->lines);
    }
};

// The test needs a GUI application for its window. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMaterialsPicker)
#include "tst_materialsPicker.moc"
