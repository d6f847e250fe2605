/*
 * Drives the line editor, the choice sheets, the toast and the route table from C++ and compares
 * the texts, flags and records they leave. Editor tests load a line from a map or attach a record,
 * then feed in typed text and focus changes as an input field would. Sheet tests go through
 * OverlayBridge: the chooser asks for a sheet, OverlayScript notes the request and queues an
 * answer, and the awaited task goes on with the choice. The provider and the bridge are
 * singletons, so what a test leaves in them can reach the next one.
 */
#include "inventoryControls.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "overlayBridge.h"
#include "parentItemEditor.h"
#include "testSupport.h"

#include <QColor>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Fills only the id and the name. The id is what comes back as the row's key when a branch is
// chosen.
IBranch branch(const char *oid, const char *name)
{
    IBranch b;
    b.oid = s(oid);
    b.name = s(name);
    return b;
}

// Stands in for the overlay host: records each sheet's kind and properties and answers it with
// the next scripted answer ("" when none is left).
class OverlayScript : public QObject
{
public:
    // Taken from the front, one for each sheet opened, so several sheets are answered in the order
    // in which they open.
    QStringList answers;
    QStringList kinds;
    QList<QVariantMap> properties;

    OverlayScript()
    {
        // With this object as the connection's context, the link ends when the script is
        // destroyed. Each test has its own script, and one left connected would answer the next
        // test's sheets as well.
        connect(OverlayBridge::instance(), &OverlayBridge::openRequested, this,
                [this](int id, const QString &kind, const QVariantMap &p) {
                    kinds << kind;
                    properties << p;
                    const QString word = answers.isEmpty() ? QString() : answers.takeFirst();
                    auto *bridge = OverlayBridge::instance();
                    // The answer waits for the event loop, because this slot runs while the
                    // request to open is still being delivered. The values are captured by copy,
                    // as the queued call runs after the slot has returned.
                    QMetaObject::invokeMethod(bridge, [bridge, id, word] { bridge->answer(id, word); },
                                              Qt::QueuedConnection);
                });
    }
};
} // namespace

// The inventory's shared controls without a window: the line editor's texts, colours, filter and
// focus rules, the title row and choice sheet sizes, the choice sheet's answers, the branch
// chooser, the toast and the route registry.
class TestInventoryControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        InventoryProvider::instance()->reset();
    }

    void countDifference_data()
    {
        QTest::addColumn<double>("counted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // The difference is the balance less the count: 10 - 7 gives +3.0 and 10 - 12 gives -2.0.
        // A plus sign therefore means that stock is missing.
        QTest::newRow("fewer counted") << 7.0 << s("(+3.0)") << QColor::fromRgba(0xFF1D9577u);
        QTest::newRow("more counted") << 12.0 << s("(-2.0)") << QColor::fromRgba(0xFFED714Eu);
        // An invalid colour stands for no colour of its own: hasDifferenceColor() has to be false
        // and the colour itself is not compared.
        QTest::newRow("as held") << 10.0 << s("(0.0)") << QColor();
    }

    void countDifference()
    {
        QFETCH(double, counted);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        ParentItemEditor editor;
        editor.setIsCount(true);
        editor.setLineMap({{s("name"), s("Сүү")}, {s("balance"), 10.0}, {s("qty"), counted}});
        QCOMPARE(editor.title(), s("Сүү"));
        QCOMPARE(editor.differenceText(), text);
        QCOMPARE(editor.hasDifferenceColor(), color.isValid());
        if (color.isValid())
            QCOMPARE(editor.differenceColor(), color);
        // A count line shows the balance in its second field, which cannot be edited.
        QCOMPARE(editor.priceText(), s("10.0"));
        QVERIFY(editor.showPriceField());
        QVERIFY(!editor.priceEnabled());
    }

    // The text is cut at the first character that does not fit, not merely stripped of it. "a5"
    // therefore keeps nothing instead of "5", and "1.2.3" keeps "1.2" instead of "1.23". Text that
    // holds no number yet, such as a lone point, counts as zero.
    void numberFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<double>("qty");
        QTest::newRow("letter after digits") << s("12a") << s("12") << 12.0;
        QTest::newRow("lone point") << s(".") << s(".") << 0.0;
        QTest::newRow("cleared") << s("") << s("") << 0.0;
        QTest::newRow("two points") << s("1.2.3") << s("1.2") << 1.2;
        QTest::newRow("letter first") << s("a5") << s("") << 0.0;
    }

    void numberFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(double, qty);
        ParentItemModel line;
        // Starts at a quantity that no row expects, so even the rows ending in 0.0 prove that the
        // record was written.
        line.qty = 4;
        ParentItemEditor editor;
        // The editor works on this record through the pointer, so the record is declared first and
        // outlives it.
        editor.attach(&line);
        // Set up after attach(), so only the signal caused by typing is counted. One typed text
        // gives one signal, even when everything in it was filtered out.
        QSignalSpy edited(&editor, &ParentItemEditor::edited);
        QCOMPARE(editor.quantityTyped(typed), kept);
        QCOMPARE(editor.quantityText(), kept);
        // The screen's own record is the one written.
        QVERIFY(line.qty.has_value());
        QCOMPARE(*line.qty, qty);
        QCOMPARE(edited.count(), 1);
    }

    // Follows one price through a whole edit. 1500 shows as "1,500₮", turns into the plain
    // "1500.0" on focus so that it can be edited as a number, takes "2500x" as "2500", and is
    // grouped again as "2,500₮" when the focus leaves.
    void priceTypedAndFocused()
    {
        ParentItemModel line;
        line.price = 1500;
        ParentItemEditor editor;
        editor.setShowPrice(true);
        editor.attach(&line);
        QCOMPARE(editor.priceText(), s("1,500₮"));
        editor.priceFocusChanged(true);
        QCOMPARE(editor.priceText(), s("1500.0"));
        QCOMPARE(editor.priceTyped(s("2500x")), s("2500"));
        QCOMPARE(*line.price, 2500.0);
        editor.priceFocusChanged(false);
        QCOMPARE(editor.priceText(), s("2,500₮"));
    }

    void focusEmptiesZeroOnly_data()
    {
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("focused");
        // A zero gives way to an empty field, so typing can begin without deleting it first; any
        // other quantity stays.
        QTest::newRow("zero") << QVariant(0.0) << s("0.0") << s("");
        QTest::newRow("a quantity") << QVariant(2.5) << s("2.5") << s("2.5");
        // A line without a quantity is not the same as zero: it shows nothing, focused or not, and
        // stays null in the map.
        QTest::newRow("none") << QVariant() << s("") << s("");
    }

    void focusEmptiesZeroOnly()
    {
        QFETCH(QVariant, qty);
        QFETCH(QString, shown);
        QFETCH(QString, focused);
        ParentItemEditor editor;
        QSignalSpy focus(&editor, &ParentItemEditor::quantityFocus);
        editor.setLineMap({{s("name"), s("Мах")}, {s("qty"), qty}});
        QCOMPARE(editor.quantityText(), shown);
        editor.quantityFocusChanged(true);
        QCOMPARE(editor.quantityText(), focused);
        // Focusing changes the text only, never the quantity.
        QCOMPARE(editor.lineMap().value(s("qty")), qty);
        // Nothing was typed, so leaving the field has to bring back the text it showed before,
        // including "0.0" for the zero row.
        editor.quantityFocusChanged(false);
        QCOMPARE(editor.quantityText(), shown);
        QCOMPARE(focus.count(), 2);
        QCOMPARE(focus.at(0).at(0).toBool(), true);
        QCOMPARE(focus.at(1).at(0).toBool(), false);
        // The signal carries the quantity next to the focus state, and for the zero row that is
        // still 0.0 although the field was shown empty.
        QCOMPARE(focus.at(1).at(1), qty);
    }

    // Read-only overrides the price and remove settings without clearing them: once it is lifted,
    // all three controls return with no further call.
    void readOnlyLine()
    {
        ParentItemEditor editor;
        editor.setShowPrice(true);
        editor.setHasRemove(true);
        editor.setReadOnly(true);
        editor.setLineMap({{s("name"), s("Мах")}, {s("qty"), 1.0}, {s("price"), 100.0}});
        QVERIFY(!editor.quantityEnabled());
        QVERIFY(!editor.priceEnabled());
        QVERIFY(!editor.showRemoveButton());
        editor.setReadOnly(false);
        QVERIFY(editor.quantityEnabled());
        QVERIFY(editor.priceEnabled());
        QVERIFY(editor.showRemoveButton());
    }

    void sizeLine_data()
    {
        QTest::addColumn<QVariantMap>("line");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("colour");
        // For measure 2 the value shown is the name of the unit, not the 2.5; for measure 4 the
        // label changes and the size itself is shown, as "750.0".
        QTest::newRow("kilogram") << QVariantMap{{s("size"), 2.5}, {s("measure"), 2}, {s("color"), s("Хар")}}
                                  << s("Хэмжих нэгж: ") << s("кг") << s(", Өнгө: Хар");
        QTest::newRow("unit") << QVariantMap{{s("size"), 750.0}, {s("measure"), 4}} << s("Хэмжээ: ") << s("750.0") << s("");
        // A measure without a size shows nothing at all, so the size decides whether the line
        // appears.
        QTest::newRow("no size") << QVariantMap{{s("measure"), 2}} << s("") << s("") << s("");
    }

    void sizeLine()
    {
        QFETCH(QVariantMap, line);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, colour);
        ParentItemEditor editor;
        editor.setLineMap(line);
        QCOMPARE(editor.hasSize(), !label.isEmpty());
        QCOMPARE(editor.sizeLabel(), label);
        QCOMPARE(editor.sizeValue(), value);
        QCOMPARE(editor.colorText(), colour);
    }

    // The step lies at exactly 350, which already gets the larger font.
    void titleRowWidths()
    {
        QCOMPARE(InventoryControls::titleRowFontSize(349.9), 18.0);
        QCOMPARE(InventoryControls::titleRowFontSize(350), 20.0);
    }

    // The sheet grows with its rows up to a cap. Three rows at 800 take 0.485 of it, which is 388,
    // and may shrink to two thirds of that, about 259; twenty rows stop at 0.9, which is 720.
    void choiceSheetHeights()
    {
        QVERIFY(qFuzzyCompare(InventoryControls::choiceSheetShare(3, 800), 0.485));
        QVERIFY(qFuzzyCompare(InventoryControls::choiceSheetMinimum(3, 800), 0.485 * 2 / 3));
        QCOMPARE(InventoryControls::choiceSheetShare(20, 800), 0.9);
    }

    void enumerationNames()
    {
        // Only the part after the point is kept, so a name written with its type in front matches
        // the plain names in the lists.
        QCOMPARE(InventoryControls::valueName(s("PermissionType.editAndDelete")), s("editAndDelete"));
        QCOMPARE(InventoryControls::permissionNames(), QStringList({s("read"), s("write"), s("editAndDelete"), s("admin")}));
        QCOMPARE(InventoryControls::measureNames().constLast(), s("unit"));
    }

    void choiceSheetAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QVariant>("key");
        QTest::newRow("a row confirmed") << s("{\"key\":\"b\"}") << true << QVariant(s("b"));
        // Confirming with no row marked is not a dismissal: the caller gets a choice whose key is
        // null, whereas a dismissed sheet gives no choice at all.
        QTest::newRow("nothing chosen") << s("{\"key\":null}") << true << QVariant();
        QTest::newRow("dismissed") << s("") << false << QVariant();
    }

    void choiceSheetAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, confirmed);
        QFETCH(QVariant, key);
        OverlayScript overlay;
        overlay.answers << answer;
        const QVariantList items{QVariantMap{{s("title"), s("A")}, {s("key"), s("a")}},
                                 QVariantMap{{s("title"), s("B")}, {s("key"), s("b")}}};
        // Two optionals are nested here: the outer one says that the task finished, the inner one
        // whether the sheet was confirmed.
        auto chosen = await(chooseRadioButtonModal(items, std::nullopt));
        QVERIFY(chosen.has_value());
        QCOMPARE(overlay.kinds, QStringList{s("qrc:/Vurn/Inventory/qml/ChooseRadioButtonSheet.qml")});
        const QVariantMap opened = overlay.properties.constFirst();
        QCOMPARE(opened.value(s("title")).toString(), s("Салбар сонгох"));
        QVERIFY(opened.value(s("selectedKey")).isNull());
        QCOMPARE(opened.value(s("items")).toList().size(), 2);
        QCOMPARE(chosen->has_value(), confirmed);
        if (confirmed)
            QCOMPARE((*chosen)->value(s("key")).toString(), key.toString());
    }

    // The chooser only tells the choice: the page that takes it makes it the chosen branch.
    void branchChooserRunsItsChangeOnce()
    {
        OverlayScript overlay;
        overlay.answers << s("{\"key\":\"IB2\"}");
        const QList<IBranch> branches{branch("IB1", "Төв"), branch("IB2", "Зайсан")};
        InventoryProvider::instance()->setIBranches(branches);
        // Giving the provider its list is expected to leave the first branch as the current one,
        // which is then compared again after the choice.
        QCOMPARE(InventoryProvider::instance()->branchOid(), s("IB1"));
        int runs = 0;
        QString ranWith;
        // The change is itself a coroutine, and chooseBranch has to have run it by the time its
        // own task ends, as the checks follow straight after.
        auto chosen = await(chooseBranch(branches, std::nullopt, [&](IBranch b) -> QCoro::Task<> {
            ++runs;
            ranWith = b.oid.value_or(QString());
            co_return;
        }));
        QVERIFY(chosen.has_value() && chosen->has_value());
        // No chosen branch: no row is marked when the sheet opens.
        QVERIFY(!overlay.properties.constFirst().value(s("selectedKey")).isValid()
                || overlay.properties.constFirst().value(s("selectedKey")).isNull());
        QCOMPARE(runs, 1);
        QCOMPARE(ranWith, s("IB2"));
        QCOMPARE(InventoryProvider::instance()->branchOid(), s("IB1"));
    }

    void branchChooserIgnoresTheSameBranchAndDismissal_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("same branch") << s("{\"key\":\"IB1\"}");
        QTest::newRow("dismissed") << s("");
    }

    // Both answers have to end alike: no choice returned, the change not run, and the provider
    // silent. Picking the branch that is already chosen counts as no change.
    void branchChooserIgnoresTheSameBranchAndDismissal()
    {
        QFETCH(QString, answer);
        OverlayScript overlay;
        overlay.answers << answer;
        const QList<IBranch> branches{branch("IB1", "Төв"), branch("IB2", "Зайсан")};
        InventoryProvider::instance()->setIBranches(branches);
        // The provider keeps a chosen branch through its reset: choose the first here.
        InventoryProvider::instance()->setBranch(branches.first());
        QCOMPARE(InventoryProvider::instance()->branchOid(), s("IB1"));
        // Created after setBranch(), so the signals from this test's own preparation are not
        // counted against the chooser.
        QSignalSpy changed(InventoryProvider::instance(), &InventoryProvider::changed);
        int runs = 0;
        auto chosen = await(chooseBranch(branches, branches.first(), [&](IBranch) -> QCoro::Task<> {
            ++runs;
            co_return;
        }));
        QVERIFY(chosen.has_value());
        QVERIFY(!chosen->has_value());
        QCOMPARE(overlay.properties.constFirst().value(s("selectedKey")).toString(), s("IB1"));
        QCOMPARE(runs, 0);
        QCOMPARE(changed.count(), 0);
    }

    void toastShowsForItsTime()
    {
        QSignalSpy toast(InventoryControls::instance(), &InventoryControls::toastRequested);
        showToast(s("Code is required"));
        QCOMPARE(toast.count(), 1);
        QCOMPARE(toast.at(0).at(0).toString(), s("Code is required"));
        // The second argument is the time to show the toast, used here without the caller having
        // given one.
        QCOMPARE(toast.at(0).at(1).toInt(), 1500);
        QCOMPARE(InventoryControls::instance()->lastToast(), s("Code is required"));
    }

    // Every route opens its own page of the resources, with the arguments it was given.
    void everyRouteOpensItsPage()
    {
        for (const QString &route : InventoryScreens::routes()) {
            if (route == InventoryScreens::inventoryPage || route == InventoryScreens::homePage)
                continue; // these two add the restaurant; the entry's tests cover them
            const auto opening = InventoryScreens::resolve(route, {{s("iMaster"), QVariantMap()}});
            // The route is printed with the failure, since all routes share one loop and the line
            // alone would not tell which of them broke.
            QVERIFY2(opening.has_value(), qPrintable(route));
            QCOMPARE(opening->page, InventoryScreens::pageFile(route));
            // QFile knows resources by a leading colon, not by the qrc scheme, so the path is
            // taken out of the page's address and prefixed.
            QVERIFY2(QFile::exists(QLatin1Char(':') + opening->page.path()), qPrintable(route));
            QVERIFY(opening->properties.contains(s("iMaster")));
        }
        // A name outside the table has to give no opening, not some default page.
        QVERIFY(!InventoryScreens::resolve(s("Settings"), {}).has_value());
    }
};

// Unlike the client tests, these run under the fuller application object that Qt Test picks when a
// graphical module is linked.
QTEST_MAIN(TestInventoryControls)
#include "tst_inventoryControls.moc"
