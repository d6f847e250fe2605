/*
 * Drives the invoice list and the invoice document pages in a real window, with a fake inventory
 * service behind them. Each test function opens the list, taps the button for a new document,
 * reads the route that a RecordingNavigator caught and pushes the resolved page itself, then works
 * through taps, typed keys and the page's model. One window serves the whole class, while the
 * service, the signed-in pair and the chosen branch are set up again before each run. Both tests
 * run once in light and once in dark, and save pictures under names ending in the theme.
 */
#include "appSettings.h"
#include "demoInventory.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "invoicePage.h"
#include "invoicesPage.h"
#include "loadingOverlay.h"
#include "materialsModel.h"
#include "recordingNavigator.h"
#include "qmlWarnings.h"
#include "inventoryRowModel.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "vurnPlugins.h"

namespace {
// The window's three entry points, called by name from the tests. The pushes and pops here are
// immediate, so a test doesn't wait for a page transition. showList hands the invoice kind to the
// page as its initial property.
const QByteArray windowQml = ScreenHarness::stackWindow({
    .imports = "import Vurn.Inventory",
    .items = R"(    function showList(kind) {
        return show(Qt.resolvedUrl("qrc:/Vurn/Inventory/qml/InvoicesPage.qml"), {kind: kind})
    }
    function push(url, properties) {
        return stack.push(url, properties, StackView.Immediate)
    }
    function pop() {
        stack.pop(StackView.Immediate)
    }
)",
});

// The literals hold Cyrillic text, so they are read as UTF-8; a Latin-1 conversion would garble
// the names and every comparison with them.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Fills in just the id and the name; the other fields of the branch keep their defaults.
IBranch branch(const char *oid, const char *name)
{
    IBranch b;
    b.oid = s(oid);
    b.name = s(name);
    return b;
}
} // namespace

// A purchase walked on the demo stock: the list of today's purchases, a new document, two
// materials added through the picker, the variants of the one counted in pieces, quantities and
// prices typed, saved, and shown in view mode; in light and dark.
class TestInvoicesScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestInvoicesScreen()
        : ScreenHarness({.pictures = QStringLiteral("invoices")})
    {
    }

private:
    // Every QML warning of the test function fails it.
    std::unique_ptr<QmlWarnings> qmlWarnings;
    // Made anew in init and dropped in cleanup, so requests and saved documents don't carry over
    // from one data row to the next.
    std::unique_ptr<FakeInventoryService> service;


    // Reads the page's "model" property as the wanted type. The answer is null without a page and
    // also when the property holds another type, so callers check it before use.
    template <typename Model>
    Model *modelOf(QQuickItem *p) const
    {
        return p ? p->property("model").value<Model *>() : nullptr;
    }

    // With a parent given, the item must already be there; without one it is waited for up to five
    // seconds. A child called tileTap takes the click in place of the item around it. True means
    // that the click was sent, not that it had an effect, so callers wait for the effect
    // themselves.
    bool tap(const QString &name, QQuickItem *under = nullptr)
    {
        QQuickItem *item = under ? find(name, under) : waitFor(name, 5000);
        if (!item)
            return false;
        QQuickItem *tileTap = find(s("tileTap"), item);
        click(tileTap ? tileTap : item);
        return true;
    }

    // Picks the first material of the first category of a group in the picker, waiting for
    // each step to show; by its tick box instead of its text when asked.
    bool pickFirstMaterial(MaterialsModel *model, int group, bool byTickBox = false)
    {
        // Taken before the first tap: the pick counts as done when the number of chosen materials
        // is exactly one higher.
        const qsizetype before = model->productMaterials().size();
        const QString groupId = model->chips().value(group).toMap().value(s("id")).toString();
        // Waits for the new group and also for the category to be cleared. On a second pick the
        // category of the former group is still selected, and without this the next wait for a
        // category could pass before the tile's tap had worked.
        if (!tap(s("groupChip_%1").arg(group)) || !QTest::qWaitFor([model, groupId] {
                return model->selectedGroup() && model->selectedGroup()->id == groupId && !model->selectedCategory();
            }) || !waitForFrame())
            return false;
        if (!tap(s("categoryTile_0")) || !QTest::qWaitFor([model] { return model->selectedCategory().has_value(); })
            || !waitForFrame())
            return false;
        // The tick box is a tap area of its own inside row 0, so it is looked up under that row
        // and clicked directly, not through tap(), which would prefer the row's tileTap.
        if (byTickBox) {
            QQuickItem *row = waitFor(s("materialRow_0"), 5000);
            QQuickItem *box = row ? find(s("tileTrailingTap"), row) : nullptr;
            if (!box)
                return false;
            click(box);
        } else if (!tap(s("materialRow_0"))) {
            return false;
        }
        // Two things must hold: one more material is chosen, and row 0 now shows a tick. Picking a
        // material that was already chosen would leave the count as it was and fail here.
        return QTest::qWaitFor([model, before] { return model->productMaterials().size() == before + 1; })
               && model->rowModel()->get(0).toMap().value(s("trailing")).toString() == QLatin1String("tick");
    }

    // Puts text into a named field of one invoice line. The search is limited to that line because
    // the lines use the same field names. Keys are sent after the field has the active focus,
    // otherwise they could land in the field used before.
    bool typeInto(QQuickItem *line, const QString &fieldName, const QString &text)
    {
        QQuickItem *field = line ? find(fieldName, line) : nullptr;
        if (!field)
            return false;
        field->forceActiveFocus();
        if (!QTest::qWaitFor([field] { return field->hasActiveFocus(); }))
            return false;
        type(text);
        return true;
    }

private slots:
    // Isolation comes first, before the window and its QML are loaded. The close delay of the
    // loading overlay is cut to 10 ms, which keeps the many waits for a free screen short.
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 10;
        QVERIFY2(open(windowQml, s("tst_invoicesScreen")), qPrintable(failure()));
    }

    void cleanupTestCase() { closeWindow(); }

    // The order matters: warnings are collected before anything else can raise them, the service
    // has to be running before its base URL is read, and the old sign-in is forgotten before the
    // new pair is set.
    void init()
    {
        qmlWarnings = std::make_unique<QmlWarnings>();
        TestSupport::freshState();
        Inventory::Core::forget();
        service = std::make_unique<FakeInventoryService>();
        QVERIFY(service->start() > 0);
        DemoInventory::install(*service);
        AppSettings::instance().inventoryUrl = service->baseUrl();
        const auto pair = service->issuePair();
        Inventory::Core::setPair(pair.first, pair.second);
        InventoryProvider *provider = InventoryProvider::instance();
        provider->setMaster(IMaster{FakeInventoryService::fixtureMasterId, s("Демо ресторан"), FakeInventoryService::fixtureMasterCode, {}});
        provider->setIBranches({branch("IB1", "Төв салбар"), branch("IB2", "Зайсан салбар")});
        // Chosen after the branch list is set, since IB1 has to be among the known branches. The
        // invoice list then opens for this branch.
        QVERIFY(provider->chooseBranch(s("IB1")));
    }

    // Overlays are closed first because the window lives on into the next run. The warnings are
    // copied before their collector goes, and they are checked last: QVERIFY2 returns from the
    // function on failure, which would otherwise skip the resets.
    void cleanup()
    {
        QVERIFY(closeOverlays());
        Theme::instance()->setDark(false);
        service.reset();
        Inventory::Core::forget();
        const QString caught = qmlWarnings ? qmlWarnings->report() : QString();
        qmlWarnings.reset();
        QVERIFY2(caught.isEmpty(), qPrintable(caught));
    }

    // Each row is a full run with its own init and cleanup, so the dark run starts from the same
    // demo stock as the light one.
    void aPurchaseFromListToViewMode_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void aPurchaseFromListToViewMode()
    {
        QFETCH(bool, dark);
        const QString theme = dark ? s("dark") : s("light");
        Theme::instance()->setDark(dark);
        // Has to exist before the button is tapped. It only notes the route and its arguments; the
        // page appears because the test pushes it.
        RecordingNavigator navigator;

        // Today's purchases of the centre branch.
        QMetaObject::invokeMethod(window, "showList", Q_ARG(QVariant, int(InvoiceType::purchase)));
        auto *list = modelOf<InvoicesPageModel>(page());
        QVERIFY(list);
        QTRY_VERIFY(shown(s("invoiceRow_1")));
        // Row names count from zero, so invoiceRow_1 showing above means the second row is there;
        // the demo stock gives exactly two.
        QCOMPARE(list->rows().size(), 2);
        QCOMPARE(textOf(s("appBarTitleText")), list->title());
        QVERIFY(waitForFrame());
        save(s("list-") + theme);

        // A new document, opened as the navigator would.
        QVERIFY(tap(s("newInvoiceButton")));
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.at(0).route, InventoryScreens::invoicePage);
        // The route is turned into a page URL here, and the recorded arguments themselves become
        // the page's properties. They travel as a QVariant because QML functions take their
        // parameters that way.
        const QUrl file = InventoryScreens::resolve(navigator.opened.at(0).route, navigator.opened.at(0).arguments)->page;
        QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, file), Q_ARG(QVariant, navigator.opened.at(0).arguments));
        QTRY_VERIFY(page() && page()->objectName() == s("invoicePage"));
        auto *document = modelOf<InvoicePageModel>(page());
        QVERIFY(document);
        // The groups must have arrived before the picker is opened, as the picks below start from
        // the group chips.
        QTRY_VERIFY(!document->busy() && !document->groups().isEmpty());
        QVERIFY(document->isCreate());
        QVERIFY(shown(s("invoiceEmpty")));
        // A document without lines offers no save button.
        QVERIFY(!shown(s("invoiceSaveButton")));

        // Beef (by the kilogram) and food boxes (in pieces) through the picker.
        QVERIFY(tap(s("invoiceAddMaterials")));
        QVERIFY(waitOpened(s("materialsPickerDialog")));
        QObject *popup = popupOf(s("materialsPickerDialog"));
        // The popup is a plain QObject and not a visual item, so modelOf() can't be used and its
        // model is read from the property directly.
        auto *picker = popup ? popup->property("model").value<MaterialsModel *>() : nullptr;
        QVERIFY(picker);
        QVERIFY(pickFirstMaterial(picker, 0));
        // The tick box ticks as the row's text does.
        QVERIFY(pickFirstMaterial(picker, 1, true));
        QVERIFY(waitForFrame());
        save(s("picker-") + theme);
        // The picker's button works in two steps: the first tap shows the chosen lines, of which
        // pickerLine_1 is the second, and the next tap hands them to the document.
        QVERIFY(tap(s("pickerButton")));
        QVERIFY(waitFor(s("pickerLine_1")));
        QVERIFY(tap(s("pickerButton")));
        QTRY_COMPARE(document->lines().size(), 2);
        QVERIFY(waitNoOverlay());
        QCOMPARE(document->lines().at(0).name, std::optional<QString>(s("Үхрийн мах")));
        QCOMPARE(document->lines().at(1).name, std::optional<QString>(s("Хоолны сав")));
        // A material counted in pieces arrives without a size. It gets one from the variant chosen
        // below.
        QVERIFY(!document->lines().at(1).size);

        // Both sizes of food box: the first fills the line, the second follows it.
        QQuickItem *boxes = waitFor(s("invoiceLine_1"));
        QVERIFY(boxes);
        // The line asks for a size while it has none, and a tap on it opens the variants.
        QVERIFY(find(s("lineSetSize"), boxes));
        click(boxes);
        QVERIFY(waitOpened(s("materialItemsSheet")));
        QVERIFY(tap(s("variantChoice_0")));
        QVERIFY(tap(s("variantChoice_1")));
        QVERIFY(waitForFrame());
        save(s("variants-") + theme);
        QVERIFY(tap(s("variantsChoose")));
        // Two variants for one line make one extra line: the count goes from 2 to 3, with size 750
        // in the old line and 500 in the new one right after it.
        QTRY_COMPARE(document->lines().size(), 3);
        QVERIFY(waitNoOverlay());
        QCOMPARE(document->lines().at(1).size, std::optional<double>(750));
        QCOMPARE(document->lines().at(2).size, std::optional<double>(500));

        // Quantities and prices.
        const QList<QPair<QString, QString>> typed{{s("12"), s("18000")}, {s("100"), s("450")}, {s("60"), s("380")}};
        // Entry i belongs to line i, quantity first and price second, so the 500 size at index 2
        // gets 60 pieces at 380.
        for (int i = 0; i < typed.size(); ++i) {
            QQuickItem *line = waitFor(s("invoiceLine_%1").arg(i));
            QVERIFY(line);
            QVERIFY(typeInto(line, s("quantityField"), typed.at(i).first));
            QVERIFY(typeInto(line, s("priceField"), typed.at(i).second));
        }
        // This is the last value typed, so waiting for it lets the earlier keys reach the model
        // too.
        QTRY_COMPARE(document->lines().at(2).price, std::optional<double>(380));
        QQuickItem *note = shown(s("invoiceNote"));
        QVERIFY(note);
        // Cyrillic cannot be typed key by key: the field takes the text as an input method would.
        QVERIFY(note->setProperty("text", s("Нийлүүлэгч: Мах Маркет")));
        QTRY_COMPARE(document->note(), s("Нийлүүлэгч: Мах Маркет"));
        QVERIFY(waitForFrame());
        save(s("new-") + theme);

        // Forgets the requests made while loading, so that the counts below cover the save and
        // what follows from it.
        service->clearRequests();
        QVERIFY(tap(s("invoiceSaveButton")));
        // The document stops being a new one when the service has accepted it, which is the sign
        // that the save is through.
        QTRY_VERIFY(!document->isCreate());
        QVERIFY(waitNoOverlay());
        const auto posted = service->requestsTo(s("invoice"));
        QCOMPARE(posted.size(), 1);
        // The items are sent in the order of the lines. The colour of item 2 was never typed: it
        // came with the second variant.
        const QJsonArray items = posted.at(0).json().toObject().value(s("items")).toArray();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).toObject().value(s("qty")).toDouble(), 12.0);
        QCOMPARE(items.at(0).toObject().value(s("price")).toDouble(), 18000.0);
        QCOMPARE(items.at(2).toObject().value(s("color")).toString(), s("Хар"));
        // The list behind reads its documents again, once.
        QTRY_COMPARE(service->requestsTo(s("invoices")).size(), 1);
        // Once saved, the page is in view mode: saving, adding materials and changing the branch
        // are no longer offered.
        QVERIFY(!shown(s("invoiceSaveButton")));
        QVERIFY(!shown(s("invoiceAddMaterials")));
        QVERIFY(!shown(s("invoiceBranchButton")));
        QCOMPARE(textOf(s("appBarTitleText")), document->title());
        QVERIFY(waitForFrame());
        save(s("saved-") + theme);
    }

    // Coming back from a purchase saved on the document screen, the list shows it at once.
    void aSavedPurchaseShowsInTheListOnReturn_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The list page stays in the stack under the document, so its model pointer remains usable
    // after the pop and shows whether the list has caught up with the save.
    void aSavedPurchaseShowsInTheListOnReturn()
    {
        QFETCH(bool, dark);
        const QString theme = dark ? s("dark") : s("light");
        Theme::instance()->setDark(dark);
        RecordingNavigator navigator;

        QMetaObject::invokeMethod(window, "showList", Q_ARG(QVariant, int(InvoiceType::purchase)));
        auto *list = modelOf<InvoicesPageModel>(page());
        QVERIFY(list);
        QTRY_VERIFY(shown(s("invoiceRow_0")));
        QTRY_VERIFY(!list->busy());
        // Counted after loading has ended; a count taken halfway would make the later comparison
        // with one row more meaningless.
        const qsizetype before = list->rows().size();

        QVERIFY(tap(s("newInvoiceButton")));
        QCOMPARE(navigator.opened.size(), 1);
        const auto opening = InventoryScreens::resolve(navigator.opened.at(0).route, navigator.opened.at(0).arguments);
        // A route that can't be resolved gives an empty optional, so it is checked before its page
        // and properties are used.
        QVERIFY(opening.has_value());
        QMetaObject::invokeMethod(window, "push", Q_ARG(QVariant, opening->page), Q_ARG(QVariant, opening->properties));
        QTRY_VERIFY(page() && page()->objectName() == s("invoicePage"));
        auto *document = modelOf<InvoicePageModel>(page());
        QVERIFY(document);
        QTRY_VERIFY(!document->busy() && !document->materials().isEmpty());

        // One material by the kilogram, its quantity and price typed.
        const auto weighed = std::find_if(document->materials().cbegin(), document->materials().cend(),
                                          [](const IMaterial &m) { return m.measure && *m.measure != IMeasureType::unit; });
        QVERIFY(weighed != document->materials().cend());
        // The line is built by hand and given to the model, without the picker. It is of size 1,
        // so the line needs no variant before it can be saved.
        IProductMaterial line;
        line.materialId = weighed->id;
        line.name = weighed->name;
        line.measure = weighed->measure;
        line.size = 1;
        document->addLines({line});
        QCOMPARE(document->lines().size(), 1);
        document->setLineValues(0, 4, 21000);
        QVERIFY(tap(s("invoiceSaveButton")));
        QTRY_VERIFY(!document->isCreate());
        QVERIFY(waitNoOverlay());
        QVERIFY(document->saved() && document->saved()->code);
        // Copied before going back, because StackView destroys a page it created from a URL when
        // that page is popped.
        const QString code = *document->saved()->code;

        // Back on the list: the saved purchase is among its rows.
        QMetaObject::invokeMethod(window, "pop");
        QTRY_VERIFY(page() && page()->objectName() == s("invoicesPage"));
        QTRY_COMPARE(list->rows().size(), before + 1);
        QTRY_VERIFY(!list->busy());
        // The count alone could rise for another reason, so a row titled with the code of this
        // very document is looked for.
        QTRY_VERIFY(listRow(s("invoicesList"), [&code](QQuickItem *row) { return row->property("title").toString() == code; }));
        QVERIFY(waitForFrame());
        save(s("list-after-save-") + theme);
    }
};

// The full macro, with an application object that can show windows, is needed for the QML window.
QTEST_MAIN(TestInvoicesScreen)
#include "tst_invoicesScreen.moc"
