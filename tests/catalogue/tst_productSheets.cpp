/*
 * Drives the product sheets, the ingredient icons and the two pickers against a fake main service
 * filled with demo data, and checks both what they answer and which requests they send. Some tests
 * build a sheet's model directly; others await the coroutine that opens the sheet. For the latter
 * a script is stored under the sheet's name before the sheet is opened; it receives the sheet's id
 * and model, and either works the model at once or hands the pointer to the test. A sheet's
 * coroutine ends when its id is answered, so a test that leaves the sheet open must answer it
 * before awaiting the result. The service, the scripts and the recorded dialogs are shared
 * members, set up again before each test row.
 */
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
#include "serviceFixture.h"
#include "sheetScript.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;

namespace {
// Decodes as UTF-8 because many literals here are Cyrillic names; read as Latin-1 they would match
// nothing in the demo data.
QString s(const char *text) { return QString::fromUtf8(text); }

// Narrows the recorded requests for a path down to one HTTP method, keeping their order. The list
// is a copy, so it can still be read after clearRequests().
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

// Builds an icon for the tests. Without a size it counts as not chosen, which is why library icons
// are made with the name alone and the product's own icons with a size.
ProductIngred icon(const QString &name, const QString &size = QString())
{
    ProductIngred i;
    i.name = name;
    // The url follows from the name, so two icons built separately under the same name agree in
    // both fields.
    i.url = s("http://icons/") + name;
    i.size = size;
    return i;
}

// "name:size" of the chosen icons.
QStringList chosenOf(const QList<ProductIngred> &icons)
{
    QStringList out;
    for (const ProductIngred &i : icons)
        if (IngredChoice::isChosen(i))
            out << i.name + QLatin1Char(':') + i.sizeText();
    return out;
}

// Parses the product out of the service's collection as it stands at the time of the call. An
// unknown id, or an entry fromJson() does not accept, gives a default Product, so a mistyped id
// shows up later as a failed comparison and not here.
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

// The product's branches, its container chooser and actions, the ingredient icons and the
// product and branch pickers, against the demo catalogue.
class TestProductSheets : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test class, while its data is installed again by init(); a test may
    // therefore empty or extend a collection without touching the next one.
    MainServiceFixture service;
    // Maps a sheet's name to the function run when that sheet opens. It is replaced for each row
    // because the scripts capture locals of the test that set them.
    std::unique_ptr<SheetScript> host;
    // Stands in for the user at the dialogs: yesNoAnswers is filled before the action, and
    // questions and infos are read after it.
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Runs before each data row, not just once per test function. The state is reset first and the
    // service started next; if the start fails, QVERIFY leaves before any demo data is installed.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
        // Keeps the overlay's closing delay down to 10 ms, as the waits add up over the many rows.
        loadingTimings().closeDelayMs = 10;
        host = std::make_unique<SheetScript>();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    // Also runs after a failed row. The scripts refer to locals of a function that has returned by
    // now, so they are dropped here and not left until the next init().
    void cleanup()
    {
        dialogs.reset();
        host.reset();
    }

    void membership_data()
    {
        QTest::addColumn<QString>("productId");
        // Index into the model's rows; in the demo data row 0 is branch B1 and row 1 is branch B2.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        // An empty method means that no request may be sent at all.
        QTest::addColumn<QByteArray>("method");
        // The removal names its branch and product in the query, the addition names them in the
        // body; the column of the other form stays empty.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QJsonObject>("body");
        // The state of the row after the tap has been dealt with, not before it.
        QTest::addColumn<bool>("matched");
        // The answers travel as plain int, so the column needs no meta type for the enum;
        // membership() casts them back.
        const int yes = int(DialogAnswer::yes), no = int(DialogAnswer::no), none = int(DialogAnswer::none);
        QTest::newRow("removed from a branch that sells it")
            << s("P-BUUZ") << 0 << yes << QByteArray("DELETE") << s("branchId=B1&productId=P-BUUZ") << QJsonObject() << false;
        // The row came without a product id: the sheet's own goes in the body.
        QTest::newRow("added to a branch that does not")
            << s("P-SALMON") << 1 << yes << QByteArray("POST") << QString()
            << QJsonObject{{s("branchId"), s("B2")}, {s("productId"), s("P-SALMON")}, {s("price"), 0}, {s("isActive"), false}}
            << true;
        // P-BUUZ starts out sold in row 0, so a refused removal leaves matched at true. The
        // dismissed addition below is the mirror case: P-SALMON starts unsold in row 1 and stays
        // false.
        QTest::newRow("no to the removal") << s("P-BUUZ") << 0 << no << QByteArray() << QString() << QJsonObject() << true;
        QTest::newRow("the addition dismissed") << s("P-SALMON") << 1 << none << QByteArray() << QString() << QJsonObject()
                                                << false;
    }

    // Taps one branch row with a prepared dialog answer and follows it through question, request
    // and new row state. The script does not answer the sheet, so it stays open while the test
    // works on the model.
    void membership()
    {
        QFETCH(QString, productId);
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QByteArray, method);
        QFETCH(QString, query);
        QFETCH(QJsonObject, body);
        QFETCH(bool, matched);
        ProductBranchesModel *model = nullptr;
        int sheetId = 0;
        host->scripts[ProductBranchesSheet::sheet] = [&model, &sheetId](int id, QObject *object) {
            model = qobject_cast<ProductBranchesModel *>(object);
            sheetId = id;
        };
        // Starts the sheet but does not wait for it. The task is kept, since it can finish only
        // after the answer given at the end of the test.
        auto opening = productBranchesModal(productId, s("M1"));
        // The script runs from the event loop, so the model pointer may still be null when the
        // modal call returns.
        QTRY_VERIFY(model);
        QCOMPARE(model->count(), 2);
        // Proves the starting point: without it, a row that already had the expected state would
        // pass with no change made.
        QCOMPARE(model->rows().at(row).toMap().value(s("matched")).toBool(), productId == QLatin1String("P-BUUZ"));
        // Forgets what was requested while the sheet opened, so that the counts below concern the
        // tap alone.
        service->clearRequests();
        dialogs->yesNoAnswers = {DialogAnswer(answer)};

        model->tap(row);
        if (!method.isEmpty()) {
            // Busy until the reply: a second tap meanwhile asks nothing.
            QVERIFY(model->busy());
            // One answer was prepared and one question is expected below, so a second question
            // here would show in the count.
            model->tap(row);
        }
        QTRY_VERIFY(!model->busy());
        // Holds in all four rows: an accepted change was tapped twice and asked once, a declined
        // one was tapped once.
        QCOMPARE(dialogs->questions.size(), 1);
        QCOMPARE(model->rows().at(row).toMap().value(s("matched")).toBool(), matched);
        if (method.isEmpty()) {
            QCOMPARE(service->requestsTo(s("branch/product")).size(), 0);
        } else {
            const auto sent = calls(*service, method, s("branch/product"));
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().rawQuery, query);
            // Checked for the addition only; the removal has no expected body because its query
            // already says everything.
            if (!body.isEmpty())
                QCOMPARE(sent.first().json().toObject(), body);
            // The branch carries the product id after either change: an added row has gained it,
            // and a removed row keeps it, so matched and not the id tells whether the branch sells
            // the product.
            QCOMPARE(model->branches().at(row).productIdText(), productId);
        }
        // Closes the sheet with an empty answer; until then the opening coroutine has nothing to
        // return and the await below could not succeed.
        SheetScript::answer(sheetId, QString());
        QVERIFY(await(std::move(opening)));
    }

    // Follows the empty list through its create button: the button asks for the editor to be
    // pushed, and the editor's answer decides whether the rows are loaded again.
    void aRestaurantWithoutBranchesOffersOneAndReloads()
    {
        // Emptied before the sheet opens, because the sheet loads its rows on opening.
        service->collection(s("branches")) = QJsonArray();
        ProductBranchesModel *model = nullptr;
        int sheetId = 0;
        host->scripts[ProductBranchesSheet::sheet] = [&model, &sheetId](int id, QObject *object) {
            model = qobject_cast<ProductBranchesModel *>(object);
            sheetId = id;
        };
        auto opening = productBranchesModal(s("P-BUUZ"), s("M1"));
        QTRY_VERIFY(model);
        QVERIFY(model->showCreate());
        QSignalSpy pushed(model, &ProductBranchesModel::pushRequested);
        model->create();
        QCOMPARE(pushed.size(), 1);
        // The signal's second argument is the map of parameters for the editor; it must say that
        // the branch is new and which restaurant it belongs to.
        QCOMPARE(pushed.first().at(1).toMap().value(s("isNew")).toBool(), true);
        QCOMPARE(pushed.first().at(1).toMap().value(s("masterId")).toString(), s("M1"));

        // The editor went back without a branch: nothing is asked.
        service->clearRequests();
        model->branchEditorClosed(QString());

        // A branch was made: the rows come again and the button goes. Only this answer asked
        // for the rows: the one before it asked nothing.
        service->collection(s("branches")).append(QJsonObject{{s("id"), s("B9")}, {s("name"), s("Шинэ салбар")}});
        model->branchEditorClosed(s("refresh"));
        // The reload is a request to the service, so the row appears some turns of the event loop
        // after branchEditorClosed() returns.
        QTRY_COMPARE(model->count(), 1);
        QCOMPARE(service->requestsTo(s("product/branches")).size(), 1);
        QVERIFY(!model->showCreate());
        // The appended branch mentions no product, so it has to come up as not selling this one.
        QCOMPARE(model->rows().first().toMap().value(s("matched")).toBool(), false);
        SheetScript::answer(sheetId, QString());
        QVERIFY(await(std::move(opening)));
    }

    void theActiveSwitch_data()
    {
        QTest::addColumn<bool>("refused");
        // What the switch shows once the reply is in: false if the change was saved, true if it
        // was put back.
        QTest::addColumn<bool>("shown");
        QTest::newRow("saved") << false << false;
        QTest::newRow("refused: put back") << true << true;
    }

    // The model changes its value at once, before the reply, and takes it back if the service
    // refuses. Both rows share the steps up to the reply and differ only in the final value.
    void theActiveSwitch()
    {
        QFETCH(bool, refused);
        QFETCH(bool, shown);
        // The refusal has to be scripted before setActive(), since the request is sent from there.
        if (refused)
            service->script("PUT", s("product"), FakeReply::failure(s("Хадгалж чадсангүй")));
        ProductMoreModel model(productOf(*service, s("P-BUUZ")), s("M1"));
        QVERIFY(model.isActive());
        model.setActive(false);
        // The switch shows the choice while it is saved.
        QVERIFY(model.busy());
        QVERIFY(!model.isActive());
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.isActive(), shown);
        const auto puts = calls(*service, "PUT", s("product"));
        // One PUT in the refused row too: a refusal is not tried again.
        QCOMPARE(puts.size(), 1);
        // The query names the field that changed while the body holds other fields of the product
        // as well, which the check of the name confirms.
        QCOMPARE(puts.first().rawQuery, s("field=isActive"));
        QCOMPARE(puts.first().json().toObject().value(s("isActive")).toBool(), false);
        QCOMPARE(puts.first().json().toObject().value(s("name")).toString(), s("Бууз"));
    }

    // Runs the removal twice on one model, first declined and then accepted, so the second half
    // also shows that a "no" leaves the model usable.
    void deletingTheProductAsksFirst()
    {
        ProductMoreModel model(productOf(*service, s("P-BUUZ")), s("M1"));
        QSignalSpy finished(&model, &ProductMoreModel::finished);
        dialogs->yesNoAnswers = {DialogAnswer::no};
        QVERIFY(await(model.removeProduct()));
        // Covers all methods on the path, so neither building the model nor the declined removal
        // may have sent anything.
        QCOMPARE(service->requestsTo(s("product")).size(), 0);
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        QVERIFY(await(model.removeProduct()));
        QCOMPARE(calls(*service, "DELETE", s("product")).first().rawQuery, s("id=P-BUUZ"));
        // The spy has been listening since before the declined attempt; a count of 1 therefore
        // means that only the accepted one finished the sheet.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toString(), ProductMoreModel::popAnswer);
    }

    void theContainerChooser_data()
    {
        // Optional on purpose: a product with an empty container id and one with no id at all lead
        // to different answers in the last two rows.
        QTest::addColumn<std::optional<QString>>("packageId");
        // A small script: "row1" taps the row with index 1, "clear" clears the choice, and an
        // empty string touches nothing.
        QTest::addColumn<QString>("taps");
        QTest::addColumn<bool>("confirm");
        // No value means the sheet was dismissed, the word "clear" means the container is taken
        // away, and anything else is the container id to store.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("a row chosen") << std::optional<QString>(s("PKG-BOX")) << s("row1") << true
                                      << std::optional<QString>(s("PKG-SOUP"));
        QTest::newRow("cleared") << std::optional<QString>(s("PKG-BOX")) << s("clear") << true
                                 << std::optional<QString>(s("clear"));
        QTest::newRow("a row chosen, then dismissed") << std::optional<QString>(s("PKG-BOX")) << s("row2") << false
                                                      << std::optional<QString>();
        QTest::newRow("cleared, then dismissed") << std::optional<QString>(s("PKG-BOX")) << s("clear") << false
                                                 << std::optional<QString>();
        // An untouched chooser hands back the id it was given, even an empty one; with no id to
        // hand back it answers "clear", as the next row shows.
        QTest::newRow("untouched, empty id") << std::optional<QString>(QString()) << QString() << true
                                             << std::optional<QString>(QString());
        QTest::newRow("untouched, no id at all") << std::optional<QString>() << QString() << true
                                                 << std::optional<QString>(s("clear"));
    }

    // Opens the chooser with a given container id, applies the taps, then confirms or dismisses.
    // Tapping and clearing only change the pending choice, so a dismissal after either must answer
    // no value.
    void theContainerChooser()
    {
        QFETCH(std::optional<QString>, packageId);
        QFETCH(QString, taps);
        QFETCH(bool, confirm);
        QFETCH(std::optional<QString>, answer);
        // Loaded before the chooser opens, because productPackagesModal() is given the product
        // alone and no list of containers.
        QVERIFY(await(DataProvider::instance()->reqProducts(s("M1"), QString())));
        Product product = productOf(*service, s("P-BUUZ"));
        product.packageId = packageId;
        QStringList shown;
        host->scripts[ProductActionSheets::packagesSheet] = [&shown, taps, confirm](int id, QObject *object) {
            auto *model = qobject_cast<ProductPackagesModel *>(object);
            // Answers the sheet even when the object is of another type, so the test ends in a
            // failed comparison instead of a wait that nobody ends.
            if (!model)
                return SheetScript::answer(id, s("no model"));
            for (const QVariant &row : model->rows())
                shown << row.toMap().value(s("name")).toString();
            if (taps == QLatin1String("clear"))
                model->clear();
            else if (taps.startsWith(s("row")))
                model->tap(taps.mid(3).toInt());
            // Connected before choose(), so that an answer given during that call is not missed.
            SheetScript::answerWhenFinished(id, model);
            if (confirm)
                model->choose();
            else
                SheetScript::answer(id, QString());
        };
        const auto result = await(productPackagesModal(product));
        // Two layers: the outer value says that the coroutine finished in time, the inner one
        // whether the user confirmed anything.
        QVERIFY(result);
        QCOMPARE(*result, answer);
        // The rows keep this order whichever container the product has, which is what lets the
        // data refer to them by index.
        QCOMPARE(shown, (QStringList{s("Хоолны сав"), s("Шөлний сав"), s("Аяга, таг")}));
    }

    void iconChoices_data()
    {
        // The sizes icons a, b and c start with; an empty size means not chosen.
        QTest::addColumn<QStringList>("start");
        // The most icons that may be chosen at once. At 1 a new choice replaces the old one; at 2
        // a choice beyond the limit is refused with a message.
        QTest::addColumn<qint64>("selection");
        // A digit for the icon and then the size: "2l" taps size l of the third icon.
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("refused");
        // The first tap gives a:m; the second would make two, so with a limit of 1 a is let go and
        // b:s remains.
        QTest::newRow("one at a time: the second replaces the first")
            << QStringList{s(""), s(""), s("")} << qint64(1) << QStringList{s("0m"), s("1s")} << QStringList{s("b:s")} << false;
        QTest::newRow("one at a time: tapped again, none")
            << QStringList{s(""), s(""), s("")} << qint64(1) << QStringList{s("1s"), s("1s")} << QStringList() << false;
        QTest::newRow("two of three: the third refused")
            << QStringList{s("s"), s("m"), s("")} << qint64(2) << QStringList{s("2l")} << QStringList{s("a:s"), s("b:m")} << true;
        // Size l on icon a, which already has s, changes it and adds nothing, so the count stays
        // at 2 and the full limit does not matter.
        QTest::newRow("two of three: a chosen one changes size")
            << QStringList{s("s"), s("m"), s("")} << qint64(2) << QStringList{s("0l")} << QStringList{s("a:l"), s("b:m")} << false;
        // Tapping the size an icon already has lets it go: "0s" brings the count from 2 to 1,
        // which leaves room for "2l".
        QTest::newRow("two of three: one let go, then the third")
            << QStringList{s("s"), s("m"), s("")} << qint64(2) << QStringList{s("0s"), s("2l")} << QStringList{s("b:m"), s("c:l")}
            << false;
        // Zero is a real limit here, not a sign for "unlimited".
        QTest::newRow("a limit of 0 refuses every choice")
            << QStringList{s(""), s(""), s("")} << qint64(0) << QStringList{s("0s")} << QStringList() << true;
    }

    void iconChoices()
    {
        QFETCH(QStringList, start);
        QFETCH(qint64, selection);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, chosen);
        QFETCH(bool, refused);
        const QStringList names{s("a"), s("b"), s("c")};
        QList<ProductIngred> icons;
        for (int i = 0; i < 3; ++i)
            icons << icon(names.at(i), start.at(i));
        ProductIngredsItemModel model(s("Халуун ногоо"), icons, selection);
        // The index is a single digit, so left(1) and mid(1) split "0m" into icon 0 and size m.
        for (const QString &tap : taps)
            model.tapCell(tap.left(1).toInt(), tap.mid(1));
        QCOMPARE(chosenOf(model.icons()), chosen);
        QTRY_COMPARE(dialogs->infos.size(), refused ? 1 : 0);
        // The message has to tell the user the limit itself, for example "2" when the third of two
        // is refused.
        if (refused)
            QVERIFY2(dialogs->infos.first().contains(QString::number(selection)), qPrintable(dialogs->infos.first()));
    }

    // Checks how a product's own icons are merged into the library's groups, what the group rows
    // show of them, and what the sheet answers.
    void theIngredientSheet()
    {
        // The product carries a library icon, an icon the library does not have, and seven chosen
        // icons of one group.
        ProductIngredGroup many;
        many.name = s("ingred_seasoning");
        // Above the seven icons chosen below, so the group's limit plays no part in this test.
        many.selection = 9;
        for (int i = 0; i < 8; ++i)
            many.files << icon(s("i%1").arg(i));
        ProductIngredGroup spicy;
        spicy.name = s("ingred_spicy");
        spicy.selection = 1;
        spicy.files = {icon(s("chili")), icon(s("chili1"))};
        // A group without icons; merged() is expected to drop it, which leaves two of the three
        // groups.
        ProductIngredGroup empty;
        empty.name = s("ingred_allergens");
        empty.selection = 2;
        QList<ProductIngred> own{icon(s("chili1"), s("m")), icon(s("gone"), s("l"))};
        // Gives sizes to i0 up to i6, while the group has i0 up to i7: seven are chosen and i7 is
        // not.
        for (int i = 0; i < 7; ++i)
            own << icon(s("i%1").arg(i), s("s"));

        const QList<ProductIngredGroup> kept = IngredChoice::merged({spicy, empty, many}, own);
        QCOMPARE(kept.size(), 2);
        ProductIngredsModel model(kept);
        // The group has two icons, but its row shows just the chosen one, chili1.
        QCOMPARE(model.rows().at(0).toMap().value(s("icons")).toList().size(), 1);
        // A row shows five icons at most here, though seven are chosen; the answer below still
        // holds them all.
        QCOMPARE(model.rows().at(1).toMap().value(s("icons")).toList().size(), 5);
        const QList<ProductIngred> answer = model.answer();
        // One from the first group and seven from the second. The icon "gone" is in no group and
        // so drops out of the answer.
        QCOMPARE(answer.size(), 8);
        QCOMPARE(chosenOf(answer).first(), s("chili1:m"));
        QVERIFY(!chosenOf(answer).contains(s("gone:l")));

        // An icon whose size was let go no longer shows in its group's row.
        QList<ProductIngred> letGo = kept.at(0).files;
        // Icon 1 is chili1 with size m; the same size tapped again lets it go. The list is changed
        // in place, and the last argument is the group's limit of 1.
        QVERIFY(IngredChoice::itemOnTap(letGo, 1, s("m"), 1) == IngredChoice::Tap::changed);
        // letGo is a separate list, so the model learns of the change only when it is handed back
        // for group 0.
        model.setGroupIcons(0, letGo);
        QCOMPARE(model.rows().at(0).toMap().value(s("icons")).toList().size(), 0);
        QCOMPARE(model.answer().size(), 7);
    }

    // Both rows start with chili.svg in size l and make the same tap; only the way the inner sheet
    // is closed differs.
    void aDismissedIconsSheetChangesNothing_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("dismissed") << false << QStringList{s("chili.svg:l")};
        // The tapped icon takes the place of the first one, so the answer holds one icon and not
        // two.
        QTest::newRow("confirmed") << true << QStringList{s("chili2.svg:s")};
    }

    // Works through two nested sheets: the groups sheet opens the icons sheet of group 0, the
    // inner answer flows back into the groups model, and confirming that one gives the final
    // result.
    void aDismissedIconsSheetChangesNothing()
    {
        QFETCH(bool, confirm);
        QFETCH(QStringList, answer);
        host->scripts[ProductIngredsSheets::itemsSheet] = [confirm](int id, QObject *object) {
            auto *model = qobject_cast<ProductIngredsItemModel *>(object);
            if (!model)
                return SheetScript::answer(id, s("no model"));
            model->tapCell(2, s("s"));
            SheetScript::answerWhenFinished(id, model);
            if (confirm)
                model->confirm();
            else
                SheetScript::answer(id, QString());
        };
        // Kept outside the script because the test itself opens the group and confirms later,
        // after the script has returned.
        ProductIngredsModel *groups = nullptr;
        host->scripts[ProductIngredsSheets::groupsSheet] = [&groups](int id, QObject *object) {
            groups = qobject_cast<ProductIngredsModel *>(object);
            if (groups)
                SheetScript::answerWhenFinished(id, groups);
            else
                SheetScript::answer(id, s("no model"));
        };
        auto opening = productIngredsModal({icon(s("chili.svg"), s("l"))});
        QTRY_VERIFY(groups);
        QCOMPARE(groups->count(), 2);
        groups->openGroup(0);
        QVERIFY(groups->groupOpen());
        // The inner sheet must be closed and its answer taken over before the outer one is
        // confirmed; otherwise the result could miss the change.
        QTRY_VERIFY(!groups->groupOpen());
        groups->confirm();
        const auto result = await(std::move(opening));
        QVERIFY(result && *result);
        QCOMPARE(chosenOf(**result), answer);
    }

    // Tests the picker's model without a sheet: the order of rows, the search, and how little a
    // tap redraws.
    void theProductPicker()
    {
        QVERIFY(await(DataProvider::instance()->reqProducts(s("M1"), QString())));
        const QList<Product> catalogue = DataProvider::instance()->products();
        // Makes sure the ordering and search checks run over a real list and not over a handful of
        // rows.
        QVERIFY(catalogue.size() > 5);
        Product chosen = productOf(*service, s("P-WATER"));
        ProductPickerModel model({chosen});
        QCOMPARE(model.total(), catalogue.size());
        // Watches the model for the rest of the test and reports any breach of the item model
        // rules, such as a wrong row count or signal, as a test failure.
        QAbstractItemModelTester tester(model.rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The product chosen on opening is moved to the top, so the name order starts at row 1.
        QCOMPARE(model.rows().first().name, s("Рашаан ус"));
        QVERIFY(model.rows().first().chosen);
        // The rest by name, in character-code order.
        QStringList rest;
        for (const PickerRow &row : model.rows().mid(1))
            rest << row.name;
        QStringList sorted = rest;
        // QString's own comparison goes by code unit and not by locale, so it gives the order the
        // model promises.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(rest, sorted);

        // A search of two letters in any case; clearing it shows the whole catalogue.
        model.setSearchText(s("ШӨ"));
        QStringList found;
        for (const PickerRow &row : model.rows())
            found << row.name;
        // The letters match anywhere in the name, and a product already chosen gets no exception:
        // the water at the top of the full list is missing here.
        QCOMPARE(found, (QStringList{s("Банштай шөл"), s("Гурилтай шөл"), s("Ногоотой шөл"), s("Шөлний сав")}));
        model.setSearchText(QString());
        QCOMPARE(model.count(), catalogue.size());

        // A tap replaces the choice and redraws only the two rows whose mark changed; the chosen
        // one tapped again leaves none.
        QSignalSpy changedRows(model.rowsModel(), &QAbstractItemModel::dataChanged);
        // Both spies are created after the search, whose changes to the rows must not be counted.
        QSignalSpy reset(model.rowsModel(), &QAbstractItemModel::modelReset);
        model.tap(1);
        QCOMPARE(model.chosen().size(), 1);
        QVERIFY(model.chosen().first().id != s("P-WATER"));
        // Row 0 loses its mark and row 1 gains it, reported as two separate changes in that order.
        QCOMPARE(changedRows.size(), 2);
        QCOMPARE(changedRows.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changedRows.at(1).at(0).toModelIndex().row(), 1);
        // The newly chosen product stays in row 1; moving it to the top would shift the rows under
        // the user's finger.
        QVERIFY(model.rows().at(1).chosen);
        model.tap(1);
        QCOMPARE(model.chosen().size(), 0);
        QCOMPARE(model.rowsModel()->rowCount(), catalogue.size());
        // Neither tap rebuilt the list.
        QCOMPARE(reset.size(), 0);
    }

    void pickersAnswerOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("dismissed") << false;
        QTest::newRow("confirmed") << true;
    }

    // Runs the same taps on the product picker and the branch picker. The choice reaches the
    // caller only through choose(); after a dismissal the inner optional is empty, whatever was
    // tapped.
    void pickersAnswerOnlyWhenConfirmed()
    {
        QFETCH(bool, confirm);
        QVERIFY(await(DataProvider::instance()->reqProducts(s("M1"), QString())));
        QList<Master> masters;
        for (const QJsonValue &v : service->collection(s("masters"))) {
            const auto m = Master::fromJson(v.toObject());
            QVERIFY(m);
            masters << *m;
        }
        // branchModal() is given only the chosen branches, so the full list has to be in the data
        // provider beforehand.
        DataProvider::instance()->setMasters(masters);
        const QList<Branch> branches = DataProvider::instance()->defaultMaster().branches;
        QCOMPARE(branches.size(), 2);

        // A generic lambda, because the two models share no type here but both offer tap() and
        // choose(). A failed qobject_cast arrives as null and is answered at once.
        auto script = [confirm](int id, auto *model) {
            if (!model)
                return SheetScript::answer(id, s("no model"));
            model->tap(0);
            model->tap(1);
            SheetScript::answerWhenFinished(id, model);
            if (confirm)
                model->choose();
            else
                SheetScript::answer(id, QString());
        };
        host->scripts[PickerSheets::productSheet] = [script](int id, QObject *o) { script(id, qobject_cast<ProductPickerModel *>(o)); };
        host->scripts[PickerSheets::branchSheet] = [script](int id, QObject *o) { script(id, qobject_cast<BranchPickerModel *>(o)); };

        const QList<Product> mine{productOf(*service, s("P-WATER"))};
        const auto products = await(productModal(mine));
        QVERIFY(products);
        QCOMPARE(products->has_value(), confirm);
        // The water is chosen and stands in row 0: the first tap lets it go and the second picks
        // the product in row 1, which leaves exactly one.
        if (confirm)
            QCOMPARE((*products)->size(), 1);
        // The second branch is passed as chosen and so stands in row 0 of the picker.
        const auto picked = await(branchModal({branches.at(1)}));
        QVERIFY(picked);
        QCOMPARE(picked->has_value(), confirm);
        if (confirm) {
            // The second was chosen: tapped off, then the first tapped on.
            QVERIFY(!(*picked)->clear);
            QCOMPARE((*picked)->branches.size(), 1);
            QCOMPARE((*picked)->branches.first().id, branches.at(0).id);
        }

        // Every branch let go: "clear".
        host->scripts[PickerSheets::branchSheet] = [](int id, QObject *o) {
            auto *model = qobject_cast<BranchPickerModel *>(o);
            if (!model)
                return SheetScript::answer(id, s("no model"));
            // The only chosen branch is in row 0, so this tap leaves none.
            model->tap(0);
            SheetScript::answerWhenFinished(id, model);
            model->choose();
        };
        const auto cleared = await(branchModal({branches.at(0)}));
        QVERIFY(cleared && *cleared);
        // An emptied choice is still a confirmed one: it arrives as a value with clear set, which
        // keeps it apart from a dismissal.
        QVERIFY((*cleared)->clear);
    }
};

// Runs on a core application without a GUI; the dialogs are recorded and the sheets scripted. The
// moc file is included after the class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestProductSheets)
#include "tst_productSheets.moc"
