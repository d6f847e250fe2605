/*
 * Runs the groups and categories sheets against a fake service, with scripts playing the user. A
 * modal call fetches the list, opens a sheet through the overlay bridge, and finishes when the
 * script answers; other tests drive the order model directly and let it open the editor sheet. The
 * model renumbers its entries and passes them to the order saver of its kind, which sends one PUT
 * after another. That saver is shared by the models of a kind, so tests wait for it to be idle
 * before they count requests or end. The last test checks the sheet height arithmetic on its own.
 */
#include "catalogueOrderSheet.h"
#include "catalogueSheetSize.h"
#include "demoCatalogue.h"
#include "demoMenu.h"
#include "fakeMainService.h"
#include "loading.h"
#include "loadingOverlay.h"
#include "serviceFixture.h"
#include "sheetScript.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Builds an entry as the model holds it; groupJson() below builds the same group as the service
// holds it. The ids, names and orders used in fourGroups() and init() have to agree, or the PUTs
// would not match the stored groups.
CatalogueEntry group(const char *id, const char *name, qint64 order)
{
    CatalogueEntry e;
    e.id = s(id);
    e.name = s(name);
    e.order = order;
    e.svgName = QString();
    return e;
}

QJsonObject groupJson(const char *id, const char *name, qint64 order)
{
    return {{s("id"), s(id)}, {s("name"), s(name)}, {s("masterName"), s("Хүслэн ресторан")}, {s("svgUrl"), QString()},
            {s("svgName"), QString()}, {s("order"), order}, {s("hasPin"), false}};
}

QStringList idsOf(const QList<CatalogueEntry> &list)
{
    QStringList out;
    for (const CatalogueEntry &e : list)
        out << e.id;
    return out;
}

// Filters by method because one path serves several: adding, saving and deleting a group all go to
// product/group. The order of sending is kept.
QList<RecordedRequest> calls(FakeMainService &service, const QByteArray &method, const QString &path)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

// "id:order" of each PUT body, in the order sent.
QStringList sentOrders(const QList<RecordedRequest> &puts)
{
    QStringList out;
    for (const RecordedRequest &r : puts) {
        const QJsonObject body = r.json().toObject();
        out << body.value(s("id")).toString() + QLatin1Char(':') + QString::number(body.value(s("order")).toInteger());
    }
    return out;
}

// Idle means that no renumbering of this kind is under way. It is also true before one has begun,
// so a test first makes sure the step that starts it has happened.
bool saverIdle(CatalogueKind kind) { return OrderSaver::of(kind)->isIdle(); }
} // namespace

// The groups and categories sheets: renumbering on opening and after a drag, the newest
// renumbering winning, add, edit and delete through the editor, the editor's copy, the missing
// and the empty group id of the categories, and the height rule of every catalogue sheet.
class TestCatalogueOrder : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    // The host listens to the shared overlay bridge from its construction on. It is made anew for
    // each test and dropped in cleanup(), so scripts and recorded sheets do not carry over and no
    // two hosts answer the same sheet.
    std::unique_ptr<SheetScript> host;
    std::unique_ptr<TestSupport::RecordingDialogs> dialogs;

    // A model over four groups A (0), B (1), C (2), D (3), its first renumbering sent.
    std::unique_ptr<CatalogueOrderModel> fourGroups(const std::optional<QString> &chosen = std::nullopt)
    {
        // Built without a modal or an order sheet. load() renumbers at once and sends four PUTs,
        // so most callers wait for the saver and clear the requests before the step they test.
        auto model = std::make_unique<CatalogueOrderModel>(CatalogueKind::groups, s("M1"), QString());
        model->load({group("A", "Үндсэн хоол", 0), group("B", "Шөл", 1), group("C", "Ундаа", 2), group("D", "Амттан", 3)},
                    chosen);
        return model;
    }

    // The editor's script: the edit, then save (the sheet closes with the model's answer).
    void editorDoes(std::function<void(CatalogueEditorModel *)> edit, bool save)
    {
        // The script runs later from the event loop, so the edit and the flag are captured by
        // value. Without the expected model it still answers, since an unanswered sheet would
        // leave the caller waiting.
        host->scripts[CatalogueSheetFiles::editorSheet] = [edit, save](int id, QObject *object) {
            auto *editor = qobject_cast<CatalogueEditorModel *>(object);
            if (!editor) {
                SheetScript::answer(id, s("no model"));
                return;
            }
            edit(editor);
            if (!save) {
                SheetScript::answer(id, QString());
                return;
            }
            // Connected before save(), so the finishing signal cannot be missed even if it comes
            // at once.
            SheetScript::answerWhenFinished(id, editor);
            editor->save();
        };
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        DemoCatalogue::install(*service);
        // Set after the demo data is installed, so that a test starts from exactly these four
        // groups, the same as in fourGroups().
        service->collection(s("menu.groups")) =
            QJsonArray{groupJson("A", "Үндсэн хоол", 0), groupJson("B", "Шөл", 1), groupJson("C", "Ундаа", 2),
                       groupJson("D", "Амттан", 3)};
        loadingTimings().closeDelayMs = 10;
        host = std::make_unique<SheetScript>();
        dialogs = std::make_unique<TestSupport::RecordingDialogs>();
    }

    void cleanup()
    {
        // A batch still running would send its PUTs into the next test. Both savers are awaited
        // while the host and the dialogs still exist, and only then are those dropped.
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        QTRY_VERIFY(saverIdle(CatalogueKind::categories));
        dialogs.reset();
        host.reset();
    }

    void openingSortsRenumbersAndSendsEveryGroup()
    {
        // Orders 5, 2 and 9 are neither sorted nor free of gaps. Sorting gives Y, X, Z, and
        // renumbering turns these into 0, 1, 2.
        service->collection(s("menu.groups")) =
            QJsonArray{groupJson("X", "Үндсэн хоол", 5), groupJson("Y", "Шөл", 2), groupJson("Z", "Ундаа", 9)};
        QStringList shown;
        host->scripts[CatalogueSheetFiles::orderSheet] = [&shown](int id, QObject *object) {
            auto *model = qobject_cast<CatalogueOrderModel *>(object);
            shown = model ? idsOf(model->entries()) : QStringList{s("no model")};
            SheetScript::answer(id, QString());
        };
        const auto answer = await(productGroupsModal(s("M1"), std::nullopt));
        QVERIFY(answer);
        // The outer optional says that the modal finished, the inner one whether something was
        // chosen. Closing with an empty word chooses nothing.
        QVERIFY(!*answer);
        QCOMPARE(shown, (QStringList{s("Y"), s("X"), s("Z")}));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        QTRY_COMPARE(calls(*service, "PUT", s("product/group")).size(), 3);
        const auto puts = calls(*service, "PUT", s("product/group"));
        QCOMPARE(sentOrders(puts), (QStringList{s("Y:0"), s("X:1"), s("Z:2")}));
        QCOMPARE(puts.first().rawQuery, s("field="));
        // QJsonObject lists its keys in sorted order. A PUT carries these four fields and leaves
        // out the others the service delivered, such as masterName and hasPin.
        QCOMPARE(puts.first().json().toObject().keys(), (QStringList{s("id"), s("name"), s("order"), s("svgName")}));

        // Every opening renumbers and sends again, whether or not an order changed.
        QVERIFY(await(productGroupsModal(s("M1"), std::nullopt)));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        // The stored orders are already 0, 1, 2 at the second opening, yet three more PUTs follow:
        // 3 + 3 = 6.
        QCOMPARE(calls(*service, "PUT", s("product/group")).size(), 6);
    }

    // The target is a gap between rows, counted before the row is taken out: 0 lies above the
    // first row and 4 below the last. Moving down therefore lands one place earlier: from 0 to gap
    // 2, A ends at index 1. The gaps on either side of a row, such as 1 and 2 for row 1, leave it
    // where it is, and gap 5 does not exist.
    void dragRenumbersEveryGroup_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("ids");
        const QStringList unchanged{s("A"), s("B"), s("C"), s("D")};
        QTest::newRow("first below the last row") << 0 << 4 << QStringList{s("B"), s("C"), s("D"), s("A")};
        QTest::newRow("first into the third gap") << 0 << 2 << QStringList{s("B"), s("A"), s("C"), s("D")};
        QTest::newRow("last to the top") << 3 << 0 << QStringList{s("D"), s("A"), s("B"), s("C")};
        QTest::newRow("third up one") << 2 << 1 << QStringList{s("A"), s("C"), s("B"), s("D")};
        QTest::newRow("dropped above itself") << 1 << 1 << unchanged;
        QTest::newRow("dropped just below itself") << 1 << 2 << unchanged;
        QTest::newRow("outside the list") << 0 << 5 << unchanged;
    }

    void dragRenumbersEveryGroup()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, ids);
        auto model = fourGroups();
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        service->clearRequests();

        model->move(from, to);
        QCOMPARE(idsOf(model->entries()), ids);
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        const auto puts = calls(*service, "PUT", s("product/group"));
        // A drag that changes nothing must send nothing, unlike an opening, which sends in any
        // case.
        if (ids == QStringList{s("A"), s("B"), s("C"), s("D")}) {
            QCOMPARE(puts.size(), 0);
            return;
        }
        // All four groups are sent, not just the moved one. For A dropped at the end this is B:0,
        // C:1, D:2, A:3.
        QStringList expected;
        for (int i = 0; i < ids.size(); ++i)
            expected << ids.at(i) + QLatin1Char(':') + QString::number(i);
        QCOMPARE(sentOrders(puts), expected);
    }

    void aNewerDragSupersedesTheBatchOnItsWay()
    {
        auto model = fourGroups();
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        service->clearRequests();

        // Both moves run without returning to the event loop, so just the first PUT of the first
        // batch has gone out when the second replaces it. The list goes from A B C D to B C D A
        // and then to C D A B.
        model->move(0, 4);
        model->move(0, 4);
        QCOMPARE(idsOf(model->entries()), (QStringList{s("C"), s("D"), s("A"), s("B")}));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        // The first batch stops after the PUT that was on its way; the second goes whole.
        const auto puts = calls(*service, "PUT", s("product/group"));
        QCOMPARE(puts.size(), 5);
        // One PUT of the old batch plus four of the new one make 5. The first is left out of the
        // comparison because it belongs to the abandoned order.
        QCOMPARE(sentOrders(puts.mid(1)), (QStringList{s("C:0"), s("D:1"), s("A:2"), s("B:3")}));
        QStringList stored;
        QList<QJsonObject> groups;
        for (const QJsonValue &v : service->collection(s("menu.groups")))
            groups << v.toObject();
        // The collection need not lie in display order, so it is sorted by the stored order. This
        // shows that the old batch's PUT did not overwrite the newer number of the same group.
        std::sort(groups.begin(), groups.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(s("order")).toInteger() < b.value(s("order")).toInteger();
        });
        for (const QJsonObject &g : groups)
            stored << g.value(s("id")).toString();
        QCOMPARE(stored, (QStringList{s("C"), s("D"), s("A"), s("B")}));
    }

    void aRefusedRenumberingIsShown()
    {
        // Set before the model is made, because load() already sends the first PUT. The failure
        // serves one request; the later batch is answered normally.
        service->script("PUT", s("product/group"), FakeReply::failure(s("Дараалал хадгалагдсангүй")));
        auto model = fourGroups();
        QTRY_COMPARE(model->failure(), s("Дараалал хадгалагдсангүй"));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        // A refusal ends the batch: the three groups still waiting are not sent.
        QCOMPARE(calls(*service, "PUT", s("product/group")).size(), 1);
        // The next renumbering starts clean.
        model->move(0, 4);
        // Checked right after the move, before any reply can arrive, so starting a renumbering is
        // what clears the message. The second check shows that the new batch brings no failure of
        // its own.
        QCOMPARE(model->failure(), QString());
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        QCOMPARE(model->failure(), QString());
    }

    void choosingAndLettingGo()
    {
        auto model = fourGroups(s("C"));
        QVERIFY(model->chosen());
        QCOMPARE(model->chosen()->id, s("C"));
        QCOMPARE(model->answer(), s("C"));
        // Tapping the chosen row lets it go. The answer is then a word of its own for clearing,
        // which a caller can tell from the empty word of a sheet that was just closed.
        model->tap(2);
        QVERIFY(!model->chosen());
        QCOMPARE(model->answer(), CatalogueOrderModel::clearAnswer);
        model->tap(0);
        QCOMPARE(model->answer(), s("A"));

        auto none = fourGroups(s("NO-SUCH"));
        // An id that is not in the list chooses nothing, so no stale id is held as the choice.
        QVERIFY(!none->hasChosen());
    }

    void anAddedGroupJoinsItsOrderAndAllAreRenumbered()
    {
        auto model = fourGroups();
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        service->clearRequests();
        editorDoes([](CatalogueEditorModel *editor) {
            // A new entry cannot be saved before it has been filled in.
            QVERIFY(!editor->canSave());
            editor->setName(s("Салат"));
            editor->setRankText(s("0"));
        }, true);

        model->add();
        // add() returns before the editor's script has run and the POST has been answered, so the
        // new row has to be waited for.
        QTRY_COMPARE(model->count(), 5);
        const auto posts = calls(*service, "POST", s("product/group"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().rawQuery, s("masterId=M1"));
        // The id goes out empty because the service assigns it. The order is the number 0 parsed
        // from the rank text, not the text itself.
        QCOMPARE(posts.first().json().toObject(),
                 (QJsonObject{{s("id"), QString()}, {s("name"), s("Салат")}, {s("svgName"), QString()}, {s("order"), 0}}));
        // Among the groups of order 0 the new one comes last; every group gets its own order.
        const QString newId = model->entries().at(1).id;
        QVERIFY(newId.startsWith(s("G-NEW")));
        QCOMPARE(idsOf(model->entries()), (QStringList{s("A"), newId, s("B"), s("C"), s("D")}));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        QCOMPARE(sentOrders(calls(*service, "PUT", s("product/group"))),
                 (QStringList{s("A:0"), newId + s(":1"), s("B:2"), s("C:3"), s("D:4")}));
    }

    // The last column counts the PUTs beyond the editor's own. Rank 7 puts B behind D (orders 0,
    // 2, 3, 7), and all four are renumbered. A rank that does not parse counts as unchanged, so
    // the name is saved and nothing is renumbered.
    void editingTheChosenGroup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("renumbered");
        QTest::newRow("a new name keeps the order") << s("Хүйтэн ундаа") << s("1") << QStringList{s("A"), s("B"), s("C"), s("D")} << 0;
        QTest::newRow("a new rank sorts and renumbers") << s("Шөл") << s("7") << QStringList{s("A"), s("C"), s("D"), s("B")} << 4;
        QTest::newRow("a rank that is no number") << s("Шөл") << s("долоо") << QStringList{s("A"), s("B"), s("C"), s("D")} << 0;
    }

    void editingTheChosenGroup()
    {
        QFETCH(QString, name);
        QFETCH(QString, rank);
        QFETCH(QStringList, ids);
        QFETCH(int, renumbered);
        auto model = fourGroups(s("B"));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        service->clearRequests();
        editorDoes([name, rank](CatalogueEditorModel *editor) {
            editor->setName(name);
            editor->setRankText(rank);
        }, true);

        model->edit();
        // The host runs scripts from the event loop, so the editor is still open when edit()
        // returns.
        QVERIFY(model->editorOpen());
        // The saver is idle from the wait further up, so its state alone would prove nothing. The
        // editor's closing shows that the edit has been taken in.
        QTRY_VERIFY(!model->editorOpen());
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        QCOMPARE(idsOf(model->entries()), ids);
        const auto b = std::find_if(model->entries().begin(), model->entries().end(),
                                    [](const CatalogueEntry &e) { return e.id == QLatin1String("B"); });
        QVERIFY(b != model->entries().end());
        QCOMPARE(b->name, name);
        // The editor's own save, then the renumbering when the rank changed.
        const auto puts = calls(*service, "PUT", s("product/group"));
        QCOMPARE(puts.size(), 1 + renumbered);
        QCOMPARE(puts.first().json().toObject().value(s("name")).toString(), name);
    }

    // The editor works on a copy of the entry, so closing it without saving must leave no trace in
    // the list. Editing the list's own entry would let the unsaved name slip out with the next
    // renumbering.
    void aDismissedEditorLeavesTheListAndTheServiceUntouched()
    {
        auto model = fourGroups(s("B"));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        service->clearRequests();
        editorDoes([](CatalogueEditorModel *editor) {
            editor->setName(s("Хадгалаагүй нэр"));
            editor->setRankText(s("9"));
        }, false);

        model->edit();
        QVERIFY(model->editorOpen());
        QTRY_VERIFY(!model->editorOpen());
        // Shows that the editor really opened, without which the checks below would pass for no
        // reason.
        QCOMPARE(host->opened.count(CatalogueSheetFiles::editorSheet), 1);
        QCOMPARE(model->entries().at(1).name, s("Шөл"));
        QCOMPARE(model->entries().at(1).order, 1);
        QCOMPARE(calls(*service, "PUT", s("product/group")).size(), 0);

        // A later renumbering sends the names the service holds.
        model->move(0, 4);
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        QCOMPARE(calls(*service, "PUT", s("product/group")).size(), 4);
        for (const RecordedRequest &put : calls(*service, "PUT", s("product/group")))
            QVERIFY(put.json().toObject().value(s("name")).toString() != s("Хадгалаагүй нэр"));
    }

    void deletingTheChosenGroup()
    {
        auto model = fourGroups(s("B"));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        service->clearRequests();
        // One answer for the one question that remove() asks before it deletes. It has to be ready
        // before the editor opens.
        dialogs->yesNoAnswers = {DialogAnswer::yes};
        host->scripts[CatalogueSheetFiles::editorSheet] = [](int id, QObject *object) {
            auto *editor = qobject_cast<CatalogueEditorModel *>(object);
            if (!editor)
                return SheetScript::answer(id, s("no model"));
            SheetScript::answerWhenFinished(id, editor);
            editor->remove();
        };

        model->edit();
        QTRY_COMPARE(model->count(), 3);
        // The deleted group was the chosen one, so the choice goes with it and the sheet cannot
        // answer with an id that no longer exists.
        QVERIFY(!model->hasChosen());
        QCOMPARE(idsOf(model->entries()), (QStringList{s("A"), s("C"), s("D")}));
        QCOMPARE(calls(*service, "DELETE", s("product/group")).first().rawQuery, s("id=B"));
        QCOMPARE(dialogs->questions.size(), 1);
        QVERIFY(dialogs->questions.first().contains(s("Шөл")));
        QTRY_VERIFY(saverIdle(CatalogueKind::groups));
        // The rest close the gap: C goes from 2 to 1 and D from 3 to 2.
        QCOMPARE(sentOrders(calls(*service, "PUT", s("product/group"))), (QStringList{s("A:0"), s("C:1"), s("D:2")}));
    }

    // A missing group id ends the call before any request or sheet: the message appears in the
    // loading overlay and the answer holds no choice. The next test covers the empty id, which is
    // treated differently.
    void categoriesWithoutAGroupSendNothing()
    {
        service->clearRequests();
        const auto answer = await(productCategoriesModal(s("M1"), std::nullopt, std::nullopt));
        QVERIFY(answer);
        QVERIFY(!*answer);
        QCOMPARE(Loading::instance()->text(), s("Group ID is required."));
        QCOMPARE(service->requestsTo(s("product/categories")).size(), 0);
        QVERIFY(!host->opened.contains(CatalogueSheetFiles::orderSheet));
    }

    void anEmptyGroupIdIsSentAsIs()
    {
        CatalogueOrderModel *seen = nullptr;
        QStringList subTitle;
        // Starts as true so that the last check passes only if the script has read false from the
        // model.
        bool showChoose = true;
        host->scripts[CatalogueSheetFiles::orderSheet] = [&](int id, QObject *object) {
            seen = qobject_cast<CatalogueOrderModel *>(object);
            if (seen) {
                // Read while the sheet is open. After the modal has finished, the pointer is
                // tested for null but not followed, as nothing here keeps the model alive.
                subTitle = seen->subTitleKeys();
                showChoose = seen->showChoose();
            }
            SheetScript::answer(id, QString());
        };
        const auto answer = await(productCategoriesModal(s("M1"), QString(), std::nullopt));
        QVERIFY(answer);
        QVERIFY(seen);
        const auto gets = calls(*service, "GET", s("product/categories"));
        QCOMPARE(gets.size(), 1);
        // An empty id counts as present and goes out as an empty parameter. The sheet then opens
        // over an empty list, with the hint to create a category and without the choose button.
        QCOMPARE(gets.first().rawQuery, s("masterId=M1&groupId="));
        QCOMPARE(subTitle, (QStringList{s("no_category_registered"), s("click_add_categiory_button_create")}));
        QVERIFY(!showChoose);
    }

    void categoriesOfEqualOrderKeepTheirPlaces()
    {
        // K2 and K3 share order 1 and must keep the sequence in which they were delivered. K1,
        // listed first with order 4, moves to the end.
        service->collection(s("menu.categories")) = QJsonArray{
            QJsonObject{{s("id"), s("K1")}, {s("groupId"), s("A")}, {s("name"), s("Монгол")}, {s("order"), 4}},
            QJsonObject{{s("id"), s("K2")}, {s("groupId"), s("A")}, {s("name"), s("Европ")}, {s("order"), 1}},
            QJsonObject{{s("id"), s("K3")}, {s("groupId"), s("A")}, {s("name"), s("Ази")}, {s("order"), 1}},
        };
        std::optional<CategoryChoice> chosen;
        host->scripts[CatalogueSheetFiles::orderSheet] = [](int id, QObject *object) {
            auto *model = qobject_cast<CatalogueOrderModel *>(object);
            if (!model)
                return SheetScript::answer(id, s("no model"));
            // Answers with the choice the sheet opened with: K1 came in as the third argument of
            // the modal, and no row is tapped.
            SheetScript::answer(id, model->answer());
        };
        const auto answer = await(productCategoriesModal(s("M1"), s("A"), s("K1")));
        QVERIFY(answer && *answer);
        QVERIFY(!(*answer)->clear);
        QCOMPARE((*answer)->category.id, s("K1"));
        // The answer carries the renumbered entry, so its order is 2 and not the 4 that was
        // loaded.
        QCOMPARE((*answer)->category.order, 2);
        QTRY_VERIFY(saverIdle(CatalogueKind::categories));
        QCOMPARE(sentOrders(calls(*service, "PUT", s("product/category"))), (QStringList{s("K2:0"), s("K3:1"), s("K1:2")}));
    }

    void sheetHeights_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("safe");
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        using C = CatalogueSheets;
        // (64 x rows + top + bottom + 16) / height, bounded.
        QTest::newRow("groups, three") << int(C::ProductGroups) << 3 << 1000.0 << 900.0 << 0.396 << 0.3 << 0.396 << 100.0 << 88.0;
        // No rows count as one here: 64 + 204 = 268 gives 0.268, which is raised to the lower
        // bound of 0.3.
        QTest::newRow("groups, none count one") << int(C::ProductGroups) << 0 << 1000.0 << 900.0 << 0.3 << 0.3 << 0.3 << 100.0 << 88.0;
        QTest::newRow("groups, eight") << int(C::ProductGroups) << 8 << 1000.0 << 900.0 << 0.716 << 0.716 * 0.66 << 0.716 << 100.0 << 88.0;
        // Forty rows would need 2764 of 1000, so the share stops at 0.95.
        QTest::newRow("groups, many") << int(C::ProductGroups) << 40 << 1000.0 << 900.0 << 0.95 << 0.95 * 0.66 << 0.95 << 100.0 << 88.0;
        // For categories the maximum stays at 0.95 whatever the share, and an empty list has a
        // taller top part, 120 instead of 100.
        QTest::newRow("categories, none") << int(C::ProductCategories) << 0 << 1000.0 << 900.0 << 0.3 << 0.3 << 0.95 << 120.0 << 88.0;
        QTest::newRow("categories, ten") << int(C::ProductCategories) << 10 << 1000.0 << 900.0 << 0.844 << 0.844 * 0.66 << 0.95 << 100.0 << 88.0;
        // Divided by the safe height: 192 + 76 + 16 = 284 of 800 gives 0.355. The minimum is two
        // thirds of the share.
        QTest::newRow("branches, three") << int(C::ProductBranches) << 3 << 1000.0 << 800.0 << 0.355 << 0.355 * 2 / 3 << 0.355 << 76.0 << 0.0;
        // Here no rows count as none, but the bottom part of 88 appears: 76 + 88 + 16 = 180 of 800
        // gives 0.225.
        QTest::newRow("branches, none") << int(C::ProductBranches) << 0 << 1000.0 << 800.0 << 0.225 << 0.15 << 0.225 << 76.0 << 88.0;
        // The upper bound for this sheet is 0.9, and two thirds of it make the minimum of 0.6.
        QTest::newRow("ingredient groups, many") << int(C::IngredGroups) << 30 << 1000.0 << 800.0 << 0.9 << 0.6 << 0.9 << 76.0 << 0.0;
        QTest::newRow("icons of a group, two") << int(C::IngredIcons) << 2 << 1000.0 << 800.0 << 0.275 << 0.275 * 2 / 3 << 0.275 << 76.0 << 0.0;
        QTest::newRow("product picker, five") << int(C::ProductPicker) << 5 << 1000.0 << 800.0 << 0.685 << 0.685 * 2 / 3 << 0.685 << 124.0 << 88.0;
        QTest::newRow("branch picker, two") << int(C::BranchPicker) << 2 << 1000.0 << 800.0 << 0.415 << 0.415 * 2 / 3 << 0.415 << 100.0 << 88.0;
    }

    void sheetHeights()
    {
        QFETCH(int, sheet);
        QFETCH(int, rows);
        QFETCH(double, window);
        QFETCH(double, safe);
        QFETCH(double, share);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, top);
        QFETCH(double, bottom);
        const CatalogueSheetSize size = CatalogueSheets::size(CatalogueSheets::Sheet(sheet), rows, window, safe);
        // The shares are quotients and products of doubles, so a small tolerance absorbs rounding.
        // The message shows the computed value when the check fails.
        QVERIFY2(qAbs(size.share - share) < 1e-9, qPrintable(QString::number(size.share)));
        QVERIFY2(qAbs(size.min - min) < 1e-9, qPrintable(QString::number(size.min)));
        QVERIFY2(qAbs(size.max - max) < 1e-9, qPrintable(QString::number(size.max)));
        QCOMPARE(size.top, top);
        QCOMPARE(size.bottom, bottom);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueOrder)
#include "tst_catalogueOrder.moc"
