/*
 * Tests the materials view models without a window: they send real requests to a fake inventory
 * service, and a scripted set of prompts stands in for the sheets, dialogs and questions. Most
 * tests load a MaterialsModel through openCategory, act on it or on the sheet it opened, then
 * compare the rows with the exact requests the service recorded. Dialog and delete answers are
 * queued before the call that asks for them. Work that goes through the service ends later, so its
 * results are waited for, while checks made straight after a call show what must happen at once.
 */
#include "appSettings.h"
#include "fakeInventoryService.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "materialItemDialogModel.h"
#include "materialItemsSheetModel.h"
#include "materialSheetModel.h"
#include "materialsDoubles.h"
#include "materialsModel.h"
#include "inventoryRowModel.h"
#include "testSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using Inventory::Core;
using TestSupport::await;

namespace {
// Names in the fixtures are Cyrillic, so literals are read as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Looks the text up by its key, so the expectations follow the current language instead of
// repeating translated texts.
QString t(const char *key)
{
    return Lang::get(QString::fromLatin1(key));
}

// Gives entries such as "GET groups" in the order the requests arrived. The query is left out and
// is compared separately where it matters.
QStringList pathsOf(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &r : requests)
        out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
    return out;
}

// Reads one key from each row. A row without that key gives an empty string instead of being
// skipped, so a missing title shows up as a difference and positions still match the rows.
QStringList titlesOf(const QVariantList &rows, const char *key = "title")
{
    QStringList out;
    for (const QVariant &row : rows)
        out << row.toMap().value(QString::fromLatin1(key)).toString();
    return out;
}

// A restaurant's own material as the service would send it: not global, without variants, and
// linked by an id made from its own, so "A1" gets "A1-link". Measure 2 is the number that kilogram
// has in the requests below.
QJsonObject materialJson(const char *oid, const char *categoryId, const char *name)
{
    return {{s("oid"), s(oid)}, {s("categoryId"), s(categoryId)}, {s("name"), s(name)},
            {s("masterMaterialId"), QString(s(oid) + s("-link"))}, {s("measure"), 2}, {s("isGlobal"), false},
            {s("items"), QJsonArray{}}};
}
} // namespace

// The materials screen's view models against the fake inventory: the first load, the list's
// navigation and search, the material sheet's kinds and bodies, the variant dialog, the pickers'
// rules and the groups drawer.
class TestMaterials : public QObject
{
    Q_OBJECT

private:
    // The three are released in cleanup in the order model, prompts, service, so a model never
    // outlives what it asks.
    std::unique_ptr<FakeInventoryService> service;
    std::unique_ptr<ScriptedMaterialsPrompts> prompts;
    std::unique_ptr<MaterialsModel> model;

    // A management (or history) screen loaded, with a group and a category chosen.
    bool openCategory(int group, int category, bool history = false)
    {
        // Replaces the model of an earlier call, so pointers taken from the old one must not be
        // used afterwards.
        model = std::make_unique<MaterialsModel>();
        // Set before start(), so the model is already in its history form when it loads.
        model->setIsSearch(history);
        model->start();
        if (!QTest::qWaitFor([this] { return !model->busy(); }, 10000))
            return false;
        model->selectGroup(group);
        model->selectCategory(category);
        // The search field shows only with a category chosen, so this tells the caller that both
        // indexes led to a selection.
        return model->showSearchField();
    }

    // Position among the rows as they stand now, or -1 when the title isn't there. A search
    // narrows the rows, so a test that has typed a text empties it before asking for a row of the
    // whole category.
    int rowOf(const QString &title) const { return titlesOf(model->rows()).indexOf(title); }

    // Looks among the materials the model holds, whatever the rows show at the moment. Empty when
    // the id is unknown.
    std::optional<IMaterial> listed(const QString &id) const { return model->materialById(id); }

private slots:
    // The provider is fetched once after the isolation, so that it isn't first created while the
    // ordinary settings are still in force.
    void initTestCase()
    {
        TestSupport::isolate();
        InventoryProvider::instance();
    }

    // The service must be started before its base URL is read, and the pair must come from this
    // very service to be accepted by it. The prompts are made before any model, since a model may
    // ask as soon as it is used.
    void init()
    {
        TestSupport::freshState();
        Core::forget();
        service = std::make_unique<FakeInventoryService>();
        QVERIFY(service->start() > 0);
        service->installFixtures();
        AppSettings::instance().inventoryUrl = service->baseUrl();
        const auto pair = service->issuePair();
        Core::setPair(pair.first, pair.second);
        IMaster master;
        master.oid = FakeInventoryService::fixtureMasterId;
        master.name = s("Демо ресторан");
        master.code = FakeInventoryService::fixtureMasterCode;
        InventoryProvider::instance()->setMaster(master);
        prompts = std::make_unique<ScriptedMaterialsPrompts>();
    }

    // The model goes first, while the prompts and the service it may still be waiting for exist.
    // The master is taken out as well because the provider is shared by the tests.
    void cleanup()
    {
        model.reset();
        prompts.reset();
        service.reset();
        InventoryProvider::instance()->setMaster(std::nullopt);
        Core::forget();
    }

    // --- Loading and the list ------------------------------------------------------------

    void firstLoadAsksGroupsThenCatalogueThenMaterialsThenTicks()
    {
        model = std::make_unique<MaterialsModel>();
        model->start();
        // Loading is reported straight after start(), before the first answer; a screen can
        // therefore show its waiting state from the beginning.
        QVERIFY(model->busy());
        QTRY_VERIFY(!model->busy());
        // The restaurant's own groups, the whole catalogue, then the materials, in this order and
        // with nothing sent besides.
        QCOMPARE(pathsOf(service->requests()), (QStringList{s("GET groups"), s("GET groups/all"), s("GET materials")}));
        // The raw query is compared, leading "&" included, so a change in the order or the writing
        // of the parameters is noticed too.
        QCOMPARE(service->requests().at(0).rawQuery, s("&masterId=IM1"));
        QCOMPARE(service->requests().at(2).rawQuery, s("&masterId=IM1&page=0"));
        QCOMPARE(titlesOf(model->chips(), "name"), (QStringList{s("Хүнсний бүтээгдэхүүн"), s("Сав баглаа боодол")}));
        QCOMPARE(model->groupChecks().value(s("G1")), true);
        QCOMPARE(model->groupChecks().value(s("G2")), true);
        // G3 is in the catalogue but not taken up by the restaurant. It has no entry at all here,
        // which differs from an entry that says false, as unticking leaves behind.
        QVERIFY(!model->groupChecks().contains(s("G3")));
        QCOMPARE(model->categoryChecks().value(s("C1")), true);
        QCOMPARE(model->categoryChecks().value(s("C4")), true);
        QVERIFY(!model->categoryChecks().contains(s("C3")));
        // Nothing but the chips before a group is chosen.
        QVERIFY(model->categoryTiles().isEmpty());
        QVERIFY(!model->showSearchField());
        QVERIFY(model->rows().isEmpty());
    }

    void failedLoadShowsItsTextUntilARefreshSucceeds()
    {
        // The scripted failure is used up by one request; the refresh further down gets the
        // ordinary fixtures.
        service->script("GET", s("materials"), FakeReply::failure(s("Түр засвартай")));
        model = std::make_unique<MaterialsModel>();
        model->start();
        QTRY_VERIFY(!model->busy());
        // The general error text is shown, not the one that came from the service.
        QCOMPARE(model->error(), t("error_occurred"));
        QVERIFY(model->materialById(s("MT1")) == std::nullopt);
        model->refresh();
        // A refresh clears the old error at once and is busy again, without waiting for the
        // answer.
        QVERIFY(model->busy());
        QVERIFY(model->error().isEmpty());
        QTRY_VERIFY(!model->busy());
        QVERIFY(model->error().isEmpty());
        QVERIFY(model->materialById(s("MT1")));
    }

    void rowsShowTheCategoryWithVariantCounts()
    {
        QVERIFY(openCategory(0, 0));
        // The tiles are the categories of the chosen group and keep showing after one of them is
        // selected.
        QCOMPARE(titlesOf(model->categoryTiles(), "name"), (QStringList{s("Мах"), s("Сүү, цагаан идээ")}));
        QCOMPARE(titlesOf(model->rows()),
                 (QStringList{s("Үхрийн мах"), s("Хонины мах"), s("Тахианы мах"), s("Гахайн мах"), s("Адууны мах")}));
        const QString prefix = t("materials_sub_material_count");
        // The restaurant's own material has a plain count of its variants: 1 for the first row, 0
        // for the second.
        QCOMPARE(model->rows().at(0).toMap().value(s("subtitle")).toString(), prefix + s("1"));
        QCOMPARE(model->rows().at(1).toMap().value(s("subtitle")).toString(), prefix + s("0"));
        // A catalogue material counts its taken-up variants over all of them.
        QCOMPARE(model->rows().at(4).toMap().value(s("subtitle")).toString(), prefix + s("0 / 2"));
        // On the management screen a row ends in an edit mark; the history screen has an arrow in
        // its place.
        QCOMPARE(model->rows().at(0).toMap().value(s("trailing")).toString(), s("edit"));
        model->selectCategory(1);
        QCOMPARE(model->rows().size(), 4);
        // The last row of the other category is a catalogue material with one of its three
        // variants taken up, hence "1 / 3".
        QCOMPARE(model->rows().last().toMap().value(s("subtitle")).toString(), prefix + s("1 / 3"));
        // A chip tap goes back to a group without category.
        model->selectGroup(1);
        QVERIFY(!model->showSearchField());
        QCOMPARE(titlesOf(model->categoryTiles(), "name"), (QStringList{s("Аяга, сав")}));
    }

    void historyTapAsksForTheMovements()
    {
        QVERIFY(openCategory(0, 0, true));
        QVERIFY(!model->rows().isEmpty());
        QCOMPARE(model->rows().at(0).toMap().value(s("trailing")).toString(), s("arrow"));
        // The spy is attached before the tap, as signals sent earlier aren't recorded.
        QSignalSpy asked(model.get(), &MaterialsModel::movementRequested);
        model->tapRow(rowOf(s("Хонины мах")));
        QCOMPARE(asked.size(), 1);
        // The signal carries the material's id and not its row, so the receiver doesn't depend on
        // the order of the list.
        QCOMPARE(asked.at(0).at(0).toString(), s("MT4"));
        // In history mode a tap opens no material sheet.
        QVERIFY(prompts->sheets.isEmpty());
    }

    // --- Searching -----------------------------------------------------------------------

    void suggestions_data()
    {
        // Five suggestions are the limit. With five local matches the service isn't asked. With
        // four it is asked once, the four it repeats are dropped by id, and S1 takes the fifth
        // place, which leaves no room for S2.
        QTest::addColumn<int>("localMatches");
        QTest::addColumn<int>("similarRequests");
        QTest::addColumn<QStringList>("suggested");

        QTest::newRow("five local: none asked") << 5 << 0
                                                << QStringList{s("A1"), s("A2"), s("A3"), s("A4"), s("A5")};
        QTest::newRow("four local: one asked, duplicates dropped")
            << 4 << 1 << QStringList{s("A1"), s("A2"), s("A3"), s("A4"), s("S1")};
    }

    void suggestions()
    {
        QFETCH(int, localMatches);
        QFETCH(int, similarRequests);
        QFETCH(QStringList, suggested);

        QJsonArray materials;
        const char *names[] = {"Хонины мах", "Хонины хавирга", "Хонины элэг", "Хонины гуя", "Хонины толгой"};
        const char *ids[] = {"A1", "A2", "A3", "A4", "A5"};
        for (int i = 0; i < localMatches; ++i)
            materials.append(materialJson(ids[i], "C1", names[i]));
        // This one doesn't contain the searched text, so it must stay out of the suggestions
        // though it is in the same category.
        materials.append(materialJson("A9", "C1", "Үхрийн мах"));
        service->collection(s("materials")) = materials;
        // The model loads its materials here. What is added to the service's collection afterwards
        // can reach it only through the request for similar materials.
        QVERIFY(openCategory(0, 0));
        // Known to the service only: its similar materials hold the local ones again and these.
        service->collection(s("materials")).append(materialJson("S1", "C1", "Хонины шөл"));
        service->collection(s("materials")).append(materialJson("S2", "C1", "Хонины өөх"));
        service->clearRequests();

        model->setSearchFocused(true);
        // The text is in lower case while the names begin with a capital, so the local search has
        // to ignore case.
        model->setSearchText(s("хонины"));
        // With a request on its way the list first holds the four local matches, so the fifth is
        // waited for. Without one, all five must be there at once.
        if (similarRequests > 0) {
            QTRY_COMPARE(model->searchResults().size(), 5);
        } else {
            QCOMPARE(model->searchResults().size(), 5);
            // Nothing is on its way: no request for similar materials arrives.
            QVERIFY(!QTest::qWaitFor([&] { return !service->requestsTo(s("materials/similar")).isEmpty(); }, 200));
        }
        // One request at most, for the selected category and for five materials; the text goes out
        // as percent-encoded UTF-8 in the case it was typed.
        QCOMPARE(service->requestsTo(s("materials/similar")).size(), similarRequests);
        if (similarRequests > 0)
            QCOMPARE(service->requestsTo(s("materials/similar")).at(0).rawQuery,
                     s("&categoryId=C1&text=%D1%85%D0%BE%D0%BD%D0%B8%D0%BD%D1%8B&count=5"));
        QStringList got;
        // The ids are compared in order: local matches come first, those from the service after
        // them.
        for (const IMaterial &m : model->searchResults())
            got << m.id.value_or(QString());
        QCOMPARE(got, suggested);
        QVERIFY(model->showSearch());
    }

    // Follows the list through three states: suggestion box open, box closed with its text kept,
    // and text emptied. The rows, their count and the material behind a tapped row must agree in
    // each.
    void rowCountAndRowsComeFromOneList()
    {
        QVERIFY(openCategory(0, 0));
        model->setSearchFocused(true);
        model->setSearchText(s("мах"));
        QVERIFY(model->showSearch());
        // The suggestion box is open over the whole category.
        QCOMPARE(model->rows().size(), 5);
        // Closed box, text kept: the list is the suggestions, rows and count alike.
        model->setSearchText(s("хонин"));
        // The first text matches all five materials of the category, so nothing was asked for it.
        // "хонин" matches one, fewer than five, and causes the single request counted here.
        QTRY_COMPARE(service->requestsTo(s("materials/similar")).size(), 1);
        model->setSearchFocused(false);
        QVERIFY(!model->showSearch());
        QCOMPARE(model->rows().size(), model->searchResults().size());
        QCOMPARE(titlesOf(model->rows()), QStringList{s("Хонины мах")});
        model->tapRow(0);
        QTRY_VERIFY(prompts->sheet());
        // Row 0 of the narrowed list is MT4, while row 0 of the category is another material. A
        // tap that looked into the wrong list would open the wrong sheet.
        QCOMPARE(prompts->sheet()->material().id, std::optional<QString>(s("MT4")));
        prompts->dismissSheet();
        // Emptied text: back to the category.
        model->setSearchText(QString());
        QVERIFY(model->searchResults().isEmpty());
        QCOMPARE(model->rows().size(), 5);
    }

    // The rows are a list model kept in step row by row: typing in the search never resets it,
    // and its rows are always those the screen means.
    void rowModelChangesRowByRow()
    {
        QVERIFY(openCategory(0, 0));
        // Belongs to the view model and stays the same object through the searches below.
        InventoryRowModel *rows = model->rowModel();
        // Checks the model's signals against its contents with each change and reports a broken
        // rule as a test failure.
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        auto shownTitles = [rows] {
            QStringList out;
            for (int i = 0; i < rows->rowCount(); ++i)
                out << rows->get(i).toMap().value(s("title")).toString();
            return out;
        };
        QCOMPARE(shownTitles(), titlesOf(model->rows()));
        QCOMPARE(rows->rowCount(), 5);
        // Three letters' worth of changes with no wait between them, so answers to an earlier text
        // may still be due when the next one is set.
        model->setSearchText(s("х"));
        model->setSearchText(s("хо"));
        model->setSearchText(s("хонин"));
        QTRY_VERIFY(!service->requestsTo(s("materials/similar")).isEmpty());
        // The local match and the answer of the service settle on one row. The wait allows for
        // rows that are still being changed.
        QTRY_COMPARE(rows->rowCount(), 1);
        QCOMPARE(shownTitles(), titlesOf(model->rows()));
        model->setSearchText(QString());
        QCOMPARE(shownTitles(), titlesOf(model->rows()));
        QCOMPARE(rows->rowCount(), 5);
        // A reset would make a view drop and rebuild its items, losing the scroll position;
        // inserts and removals alone must get the list from 5 rows to 1 and back.
        QCOMPARE(resets.size(), 0);
    }

    // The screen's short lists each tell their own change, and only when they read differently:
    // a letter typed changes the suggestions, not every chip and category tile.
    void shortListsTellOnlyTheirOwnChanges()
    {
        QVERIFY(openCategory(0, 0));
        QVERIFY(!model->property("chips").toList().isEmpty());
        // The property read by QML and the C++ method have to give the same list.
        QCOMPARE(model->property("chips").toList(), model->chips());
        QCOMPARE(model->property("categories").toList(), model->categoryTiles());
        // The spies are attached after the category is open, so the changes made by loading and
        // selecting aren't counted.
        QSignalSpy chips(model.get(), &MaterialsModel::chipsChanged);
        QSignalSpy categories(model.get(), &MaterialsModel::categoriesChanged);
        QSignalSpy suggestions(model.get(), &MaterialsModel::suggestionsChanged);
        QSignalSpy drawer(model.get(), &MaterialsModel::drawerGroupsChanged);
        model->setSearchFocused(true);
        model->setSearchText(s("мах"));
        QVERIFY(suggestions.count() > 0);
        QCOMPARE(model->property("suggestions").toList(), model->suggestionRows());
        QVERIFY(!model->property("suggestions").toList().isEmpty());
        // A letter more: still no change of the chips, the tiles or the drawer.
        model->setSearchText(s("мах "));
        model->setSearchText(QString());
        // Three changes of the text and one of the focus have passed by now, and none of them may
        // have touched these three lists.
        QCOMPARE(chips.count(), 0);
        QCOMPARE(categories.count(), 0);
        QCOMPARE(drawer.count(), 0);
        QCOMPARE(model->property("suggestions").toList(), model->suggestionRows());
    }

    void plusPreparesANewMaterialOfTheCategory()
    {
        QVERIFY(openCategory(0, 0));
        // With no text typed the button is the search glass; it turns into a plus when a text that
        // names no listed material is there.
        QCOMPARE(model->searchButton(), s("search"));
        model->setSearchFocused(true);
        model->setSearchText(s("Ямааны мах"));
        QTRY_COMPARE(service->requestsTo(s("materials/similar")).size(), 1);
        QCOMPARE(model->searchButton(), s("plus"));
        // The sheet is there as soon as the call returns, so it is fetched without a wait.
        model->pressPlus();
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        // The new material takes its name from the search text and its category from the
        // selection, and starts in kilograms. It has no link, since the service doesn't know it
        // yet.
        QCOMPARE(sheet->material().name, std::optional<QString>(s("Ямааны мах")));
        QCOMPARE(sheet->material().categoryId, std::optional<QString>(s("C1")));
        QCOMPARE(sheet->material().measure, std::optional<IMeasureType>(IMeasureType::kilogram));
        QVERIFY(!sheet->material().masterMaterialId);
        QCOMPARE(sheet->title(), t("materials_registration"));
        QCOMPARE(sheet->primaryLabel(), t("materials_create"));
    }

    // --- The material sheet ----------------------------------------------------------------

    void createSendsTheVariantsWithTheMaterial()
    {
        QVERIFY(openCategory(0, 0));
        model->setSearchFocused(true);
        model->setSearchText(s("Ямааны мах"));
        QTRY_COMPARE(service->requestsTo(s("materials/similar")).size(), 1);
        QTRY_COMPARE(model->searchButton(), s("plus"));
        model->pressPlus();
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        // The variant has no id because it isn't saved; it exists only in the sheet until the
        // material itself is created.
        Imaterialitem v;
        v.name = s("Цул");
        v.color = s("");
        v.size = 1.5;
        // Queued before addVariant(), which opens the dialog that takes it.
        prompts->dialogAnswers.enqueue(v);
        sheet->addVariant();
        QTRY_COMPARE(sheet->variantRows().size(), 1);
        // For an unsaved material the dialog offers to add and not to create, as nothing is sent
        // when it closes.
        QCOMPARE(prompts->dialogs.at(0), qMakePair(t("materials_variant_detail"), t("materials_add")));
        QCOMPARE(service->requestsTo(s("materialItem")).size(), 0);
        service->clearRequests();
        // A single request carries the material together with its variants.
        sheet->primary();
        QTRY_COMPARE(prompts->sheetsClosed, 1);
        // The creation, then (the list having changed) the suggestions asked again.
        QCOMPARE(service->requestsTo(s("material")).size(), 1);
        QCOMPARE(service->requestsTo(s("materialItem")).size(), 0);
        const RecordedRequest r = service->requestsTo(s("material")).at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, s("material"));
        QCOMPARE(r.rawQuery, s("&masterId=IM1"));
        // Both ids are null and present: the service gives them out, and the variant can't name a
        // material that has no id so far.
        const QJsonObject item{{s("oid"), QJsonValue::Null}, {s("materialId"), QJsonValue::Null}, {s("name"), s("Цул")},
                               {s("color"), s("")}, {s("size"), 1.5}};
        QCOMPARE(r.json(), QJsonValue(QJsonObject{{s("oid"), QJsonValue::Null}, {s("categoryId"), s("C1")},
                                                  {s("name"), s("Ямааны мах")}, {s("measure"), 2},
                                                  {s("items"), QJsonArray{item}}}));
        // Back to the whole category, where the new material must now be listed without a reload.
        model->setSearchText(QString());
        QVERIFY(rowOf(s("Ямааны мах")) >= 0);
    }

    void takeUpSendsNoVariantsAndKeepsTheSheetOpen()
    {
        QVERIFY(openCategory(0, 0));
        model->tapRow(rowOf(s("Адууны мах")));
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        // A catalogue material that the restaurant hasn't taken up: the button activates it, and
        // its variants can't be tapped before that.
        QVERIFY(sheet->isAddToMaster());
        QCOMPARE(sheet->primaryLabel(), t("materials_activate"));
        QVERIFY(!sheet->rowsTappable());
        // Name and unit are the catalogue's; rows do nothing yet.
        sheet->setName(s("Өөр нэр"));
        QCOMPARE(sheet->name(), s("Адууны мах"));
        sheet->tapVariant(0);
        service->clearRequests();
        sheet->primary();
        // One request for the activation; the sheet turns to its next state, "done", instead of
        // closing.
        QTRY_COMPARE(service->count(), 1);
        QTRY_COMPARE(sheet->primaryLabel(), t("materials_done"));
        const QJsonObject body = service->last().json().toObject();
        QCOMPARE(body.value(s("oid")).toString(), s("GM2"));
        // No variant is taken up along with the material, and the list that is sent is empty, not
        // absent.
        QCOMPARE(body.value(s("items")), QJsonValue(QJsonArray{}));
        QVERIFY(prompts->sheetOpen());
        QVERIFY(listed(s("GM2")));
        // The id stays that of the catalogue; what is new is the link, and the requests for its
        // variants need it.
        QCOMPARE(listed(s("GM2"))->masterMaterialId, std::optional<QString>(s("GM2-link")));
        // Taken up: a variant is taken up and dropped one by one.
        sheet->tapVariant(0);
        QTRY_COMPARE(sheet->variantRows().at(0).toMap().value(s("trailing")).toString(), s("ticked"));
        // The material is named by its link in the query, while the body gives the ids of the
        // variant and the material.
        QCOMPARE(service->last().path, s("materialItem"));
        QCOMPARE(service->last().rawQuery, s("&masterMaterialId=GM2-link"));
        QCOMPARE(service->last().json(), QJsonValue(QJsonObject{{s("oid"), s("GI4")}, {s("materialId"), s("GM2")}}));
        QVERIFY(rowOf(s("Адууны мах")) >= 0);
        // The list behind the open sheet is brought up to date as well: one of two variants is
        // taken up now.
        QCOMPARE(model->rows().at(rowOf(s("Адууны мах"))).toMap().value(s("subtitle")).toString(),
                 t("materials_sub_material_count") + s("1 / 2"));
        sheet->tapVariant(0);
        QTRY_COMPARE(sheet->variantRows().at(0).toMap().value(s("trailing")).toString(), s("box"));
        // The same tap drops the variant again. The DELETE names the variant by its id and by its
        // link, and its query starts without "&".
        QCOMPARE(service->last().method, QByteArray("DELETE"));
        QCOMPARE(service->last().rawQuery, s("materialItemId=GI4&masterMaterialItemId=GI4-link"));
        sheet->primary(); // "Болсон" closes without a request
        QTRY_COMPARE(prompts->sheetsClosed, 1);
    }

    void editSendsOnlyTheChangedFieldsAndKeepsTheLinks()
    {
        QVERIFY(openCategory(0, 0));
        model->tapRow(rowOf(s("Үхрийн мах")));
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), t("materials_edit"));
        QCOMPARE(sheet->primaryLabel(), t("materials_edit"));
        // Two fields change, the name and the unit, and nothing is sent until the button is
        // pressed.
        sheet->setName(s("Үхрийн цул мах"));
        sheet->setMeasure(int(IMeasureType::gramm));
        service->clearRequests();
        sheet->primary();
        QTRY_COMPARE(titlesOf(model->rows()).value(0), s("Үхрийн цул мах"));
        QCOMPARE(service->count(), 1);
        QCOMPARE(service->last().method, QByteArray("PUT"));
        // The id tells which material is meant, and propertiesToUpdate names exactly the two
        // changed fields. The category and the variants aren't in the body, so an edit can't
        // overwrite them.
        QCOMPARE(service->last().json(),
                 QJsonValue(QJsonObject{{s("oid"), s("MT1")}, {s("name"), s("Үхрийн цул мах")}, {s("measure"), 0},
                                        {s("propertiesToUpdate"), QJsonArray{s("name"), s("measure")}}}));
        const std::optional<IMaterial> stored = listed(s("MT1"));
        QVERIFY(stored);
        // The link and the variant weren't part of the request and must survive in the list.
        // Without the link later requests about this material couldn't name it.
        QCOMPARE(stored->masterMaterialId, std::optional<QString>(s("MT1-link")));
        QCOMPARE(stored->items.value_or(QList<Imaterialitem>()).size(), 1);
        QCOMPARE(stored->measure, std::optional<IMeasureType>(IMeasureType::gramm));
        QVERIFY(prompts->sheetOpen());
        // The restaurant's own material: "+" creates at once, a tapped variant is edited.
        Imaterialitem answer;
        // An answer with an id stands for a variant the dialog has already saved; the sheet just
        // adds it to its rows.
        answer.id = s("MI9");
        answer.name = s("Шинэ");
        answer.size = 2;
        prompts->dialogAnswers.enqueue(answer);
        sheet->addVariant();
        QTRY_COMPARE(sheet->variantRows().size(), 2);
        // The dialog's title and button depend on the material: here, for a saved one, they speak
        // of creating.
        QCOMPARE(prompts->dialogs.last(), qMakePair(t("materials_variant_create_new"), t("materials_create")));
        sheet->tapVariant(0);
        // No answer is queued for this second dialog; the check is about how it is opened.
        QTRY_COMPARE(prompts->dialogs.size(), 2);
        QCOMPARE(prompts->dialogs.last(), qMakePair(t("materials_variant_edit"), t("materials_edit")));
    }

    void refusedSaveLeavesTheListAndSaysWhy()
    {
        QVERIFY(openCategory(0, 0));
        model->tapRow(rowOf(s("Хонины мах")));
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        // The service refuses the save with a text of its own, and that text has to reach the user
        // as it is.
        service->script("PUT", s("material"), FakeReply::failure(s("Ийм нэртэй материал бүртгэлтэй байна")));
        sheet->setName(s("Үхрийн мах"));
        sheet->primary();
        QTRY_COMPARE(prompts->failures.size(), 1);
        QCOMPARE(prompts->failures.at(0), s("Ийм нэртэй материал бүртгэлтэй байна"));
        QVERIFY(listed(s("MT4")));
        // The list keeps the old name, since it changes after a successful answer only.
        QCOMPARE(listed(s("MT4"))->name, std::optional<QString>(s("Хонины мах")));
        QVERIFY(rowOf(s("Хонины мах")) >= 0);
        QVERIFY(prompts->sheetOpen());
        // The sheet keeps what was typed, so the user can correct the name and try again.
        QCOMPARE(sheet->name(), s("Үхрийн мах"));
    }

    void unsavedDeletesSendNothing()
    {
        QVERIFY(openCategory(0, 0));
        model->setSearchFocused(true);
        model->setSearchText(s("Ямааны мах"));
        QTRY_COMPARE(service->requestsTo(s("materials/similar")).size(), 1);
        QTRY_COMPARE(model->searchButton(), s("plus"));
        model->pressPlus();
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        Imaterialitem v;
        v.name = s("Цул");
        v.size = 1;
        // Gives the unsaved material a variant, so that there is something to delete in both
        // steps.
        prompts->dialogAnswers.enqueue(v);
        sheet->addVariant();
        QTRY_COMPARE(sheet->variantRows().size(), 1);
        service->clearRequests();
        // The variant is gone when the call returns, with no question and no request.
        sheet->deleteVariant(0);
        QCOMPARE(sheet->variantRows().size(), 0);
        // Deleting the material itself is still confirmed first, even though it was never saved.
        prompts->deleteAnswers.enqueue(true);
        sheet->remove();
        QTRY_COMPARE(prompts->sheetsClosed, 1);
        QCOMPARE(prompts->deleteQuestions, 1);
        // Neither a loading overlay nor a request: closing the sheet is all there is to do.
        QCOMPARE(prompts->loadings, 0);
        QCOMPARE(service->count(), 0);
    }

    void deleteAsksFirstThenRemovesTheRow()
    {
        QVERIFY(openCategory(0, 0));
        model->tapRow(rowOf(s("Хонины мах")));
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        service->clearRequests();
        // The first answer is no: the question has been asked, and nothing may be sent.
        prompts->deleteAnswers.enqueue(false);
        sheet->remove();
        QTRY_COMPARE(prompts->deleteQuestions, 1);
        QCOMPARE(service->count(), 0);
        // A second remove() asks anew; the earlier no isn't remembered, and this time the row
        // goes.
        prompts->deleteAnswers.enqueue(true);
        sheet->remove();
        QTRY_COMPARE(prompts->sheetsClosed, 1);
        QCOMPARE(service->count(), 1);
        QCOMPARE(service->last().method, QByteArray("DELETE"));
        // The DELETE carries both the link and the material's own id.
        QCOMPARE(service->last().rawQuery, s("&masterMaterialId=MT4-link&materialId=MT4"));
        QCOMPARE(rowOf(s("Хонины мах")), -1);
        // The material must leave the model's own store as well as the rows, or a later search
        // could bring it back.
        QVERIFY(!listed(s("MT4")));
    }

    // While the sheet's question or variant dialog is open the sheet is busy, and its other taps
    // ask nothing and send nothing.
    void sheetIsBusyWhileItAsks_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("delete question") << true;
        QTest::newRow("variant dialog") << false;
    }

    void sheetIsBusyWhileItAsks()
    {
        QFETCH(bool, deleting);
        QVERIFY(openCategory(0, 0));
        model->tapRow(rowOf(s("Хонины мах")));
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        service->clearRequests();
        // Prompts stay open from here on instead of answering at once, which makes the time in
        // between observable.
        prompts->holdPrompts = true;
        if (deleting)
            sheet->remove();
        else
            sheet->addVariant();
        // Questions and dialogs are added up, so one check serves both data rows: exactly one
        // prompt is open, whichever kind it is.
        QTRY_COMPARE(prompts->deleteQuestions + int(prompts->dialogs.size()), 1);
        QVERIFY(sheet->busy());

        sheet->primary();
        sheet->remove();
        sheet->addVariant();
        sheet->deleteVariant(0);
        // Four more taps came in, and the sum is still 1: a busy sheet ignores them instead of
        // saving them up.
        QCOMPARE(prompts->deleteQuestions + int(prompts->dialogs.size()), 1);
        QCOMPARE(service->count(), 0);

        // The held prompt ends without a confirmation or a variant, so the sheet is free again,
        // still open, and has sent nothing.
        prompts->releaseHeld();
        QTRY_VERIFY(!sheet->busy());
        QVERIFY(prompts->sheetOpen());
        QCOMPARE(service->count(), 0);
    }

    void variantOfASavedMaterialDeletedOnTheService()
    {
        QVERIFY(openCategory(0, 1));
        model->tapRow(rowOf(s("Сүү")));
        MaterialSheetModel *sheet = prompts->sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->variantRows().size(), 2);
        // Refuses the first DELETE only, so the same call can be tried again below.
        service->script("DELETE", s("materialItem"), FakeReply::failure(s("Үлдэгдэлтэй")));
        sheet->deleteVariant(1);
        QTRY_COMPARE(prompts->failures.size(), 1);
        // A refused delete leaves both rows. The row goes when the service has agreed, not when it
        // was tapped.
        QCOMPARE(sheet->variantRows().size(), 2);
        sheet->deleteVariant(1);
        QTRY_COMPARE(sheet->variantRows().size(), 1);
        QCOMPARE(service->last().rawQuery, s("materialItemId=MI3&masterMaterialItemId=MI3-link"));
        // The material in the list loses the variant too, so that its count agrees with the sheet.
        QVERIFY(listed(s("MT2")) && listed(s("MT2"))->items);
        QCOMPARE(listed(s("MT2"))->items->size(), 1);
    }

    // --- The variant dialog ----------------------------------------------------------------

    void variantValidation_data()
    {
        // Four rows have a good name and a bad size, one a good size and no name, so each rule is
        // seen to refuse by itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");

        QTest::newRow("size zero") << s("Том") << s("0");
        QTest::newRow("size negative") << s("Том") << s("-2");
        QTest::newRow("size not a number") << s("Том") << s("арав");
        QTest::newRow("size empty") << s("Том") << s("");
        QTest::newRow("name empty") << s("") << s("2");
    }

    void variantValidation()
    {
        QFETCH(QString, name);
        QFETCH(QString, size);
        IMaterial material;
        material.id = s("MT4");
        material.masterMaterialId = s("MT4-link");
        material.isGlobal = false;
        MaterialItemDialogModel dialog(std::nullopt, material);
        // No variant and a saved material given: the dialog is one that creates a variant on the
        // service, so a faulty input that slipped through would show up as a request.
        QCOMPARE(dialog.kind(), MaterialItemDialogModel::Kind::addToMaterial);
        QSignalSpy closed(&dialog, &MaterialItemDialogModel::closeRequested);
        dialog.save(name, s("Улаан"), size);
        QTRY_COMPARE(prompts->infos.size(), 1);
        // The same message is given for a bad name and a bad size.
        QCOMPARE(prompts->infos.at(0), qMakePair(t("materials_field_invalid"), t("materials_name_size_required")));
        // The dialog stays open with nothing sent, so the input can be corrected.
        QCOMPARE(closed.size(), 0);
        QCOMPARE(service->count(), 0);
    }

    // The kind of the dialog follows from what it was given: without a variant it creates one by
    // POST, with a saved variant it edits that one by PUT.
    void variantDialogSendsByKind()
    {
        IMaterial material;
        material.id = s("MT4");
        material.masterMaterialId = s("MT4-link");
        material.isGlobal = false;
        // A new variant of a saved material is created at once; an empty colour is taken.
        MaterialItemDialogModel create(std::nullopt, material);
        QSignalSpy created(&create, &MaterialItemDialogModel::closeRequested);
        create.save(s("Гуя"), s(""), s("1.5"));
        QTRY_COMPARE(created.size(), 1);
        QCOMPARE(service->last().method, QByteArray("POST"));
        // The material's link goes into the query and its id into the body, with a null id for the
        // variant to be made.
        QCOMPARE(service->last().rawQuery, s("&masterMaterialId=MT4-link"));
        QCOMPARE(service->last().json(), QJsonValue(QJsonObject{{s("oid"), QJsonValue::Null}, {s("materialId"), s("MT4")},
                                                                {s("name"), s("Гуя")}, {s("color"), s("")}, {s("size"), 1.5}}));
        // The answer carries the id that the service gave out, which the sheet needs for later
        // edits and deletes.
        QVERIFY(create.answer() && create.answer()->id);
        // A saved variant is edited and keeps its link.
        Imaterialitem saved;
        saved.id = s("MI6");
        saved.materialId = s("MT5");
        saved.masterMaterialItemId = s("MI6-link");
        saved.name = s("Гуя");
        saved.size = 1;
        MaterialItemDialogModel edit(saved, material);
        QCOMPARE(edit.title(), t("materials_variant_edit"));
        // A whole size is shown as "1", without decimals.
        QCOMPARE(edit.startSize(), s("1"));
        QSignalSpy edited(&edit, &MaterialItemDialogModel::closeRequested);
        edit.save(s("Өвчүү"), s("Улаан"), s("2"));
        QTRY_COMPARE(edited.size(), 1);
        QCOMPARE(service->last().method, QByteArray("PUT"));
        // All three fields differ from the saved variant, which had no colour, so all three are
        // listed as changed. The size typed as text is sent as a number.
        QCOMPARE(service->last().json(),
                 QJsonValue(QJsonObject{{s("oid"), s("MI6")}, {s("name"), s("Өвчүү")}, {s("color"), s("Улаан")}, {s("size"), 2},
                                        {s("propertiesToUpdate"), QJsonArray{s("name"), s("color"), s("size")}}}));
        QVERIFY(edit.answer());
        // The link isn't part of the body, so the answer has to take it over from the variant that
        // was opened.
        QCOMPARE(edit.answer()->masterMaterialItemId, std::optional<QString>(s("MI6-link")));
        // A refused save keeps the dialog open.
        service->script("PUT", s("materialItem"), FakeReply::failure(s("Алдаа")));
        MaterialItemDialogModel refused(saved, material);
        QSignalSpy refusedClosed(&refused, &MaterialItemDialogModel::closeRequested);
        refused.save(s("Өвчүү"), s(""), s("2"));
        QTRY_COMPARE(prompts->failures.size(), 1);
        // The refusal is shown and the dialog isn't closed, which keeps the typed values.
        QCOMPARE(refusedClosed.size(), 0);
    }

    void variantsSheetChoosesAmongTakenUpVariants()
    {
        // Of the two variants only the one with a link counts as taken up, so the sheet lists one
        // row out of two.
        IMaterial material;
        material.id = s("GM1");
        material.measure = IMeasureType::kilogram;
        Imaterialitem a;
        a.id = s("GI1");
        a.masterMaterialItemId = s("GI1-link");
        a.name = s("82%");
        a.size = 1;
        Imaterialitem b;
        b.id = s("GI2");
        b.name = s("72%");
        material.items = QList<Imaterialitem>{a, b};
        MaterialItemsSheetModel sheet(material, true, {});
        QCOMPARE(sheet.variants().size(), 1);
        // Nothing is ticked at the start, and the button waits for a choice.
        QVERIFY(!sheet.buttonEnabled());
        QCOMPARE(sheet.buttonLabel(), t("materials_save"));
        sheet.tap(0);
        QVERIFY(sheet.buttonEnabled());
        QCOMPARE(sheet.rows().at(0).toMap().value(s("ticked")).toBool(), true);
        // A second tap takes the tick away, and the button is disabled again.
        sheet.tap(0);
        QVERIFY(!sheet.buttonEnabled());
        // Without a taken-up variant it answers nothing at once.
        IMaterial none = material;
        none.items = QList<Imaterialitem>{b};
        // The outer check says that the call has ended, the inner one that it chose nothing. No
        // sheet is opened for an empty list.
        const auto answer = await(showMaterialItemsModal(none));
        QVERIFY(answer);
        QVERIFY(!*answer);
        QCOMPARE(prompts->variantSheets, 0);
    }

    // --- The pickers -----------------------------------------------------------------------

    void aMaterialChosenTwiceIsRefused()
    {
        QVERIFY(openCategory(0, 0));
        // Copied before the model is replaced: the picker doesn't load anything itself but is
        // given the groups and materials of the screen that opens it.
        const QList<IMaterial> all = model->materials();
        const QList<IGroup> groups = model->masterGroups();
        model = std::make_unique<MaterialsModel>();
        // Set before initDialog(), so the dialog is prepared as a picker for stock documents.
        model->setIsInvoice(true);
        model->initDialog(std::nullopt, groups, all);
        QVERIFY(model->isDialog());
        model->selectGroup(0);
        model->selectCategory(0);
        // The picker has no search button state at all, so a material can't be created from here.
        QCOMPARE(model->searchButton(), QString());
        QCOMPARE(model->buttonLabel(), t("materials_add_lines").arg(0));
        QSignalSpy toasts(model.get(), &MaterialsModel::toastRequested);
        model->tapRow(0);
        QCOMPARE(model->rows().at(0).toMap().value(s("trailing")).toString(), s("tick"));
        QCOMPARE(model->buttonLabel(), t("materials_add_lines").arg(1));
        // The second tap adds nothing and takes nothing away: a toast explains it, and the count
        // on the button stays at 1.
        model->tapRow(0);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), t("materials_cannot_remove_here"));
        QCOMPARE(model->productMaterials().size(), 1);
        QCOMPARE(model->buttonLabel(), t("materials_add_lines").arg(1));
        // A material by weight gets size 1 at once and needs no variant to be usable.
        QCOMPARE(model->productMaterials().at(0).size, std::optional<double>(1.0));
        // A material counted in pieces starts without a size; others take their first colour.
        model->selectGroup(1);
        model->selectCategory(0);
        model->tapRow(0);
        // The lines keep the order of choosing across groups, so the material from the second
        // group is at index 1.
        QCOMPARE(model->productMaterials().at(1).name, std::optional<QString>(s("Хоолны сав")));
        QVERIFY(!model->productMaterials().at(1).size);
        QVERIFY(!model->productMaterials().at(1).color);
        // The stock-document picker answers its lines without a check.
        QSignalSpy closed(model.get(), &MaterialsModel::closeRequested);
        model->pressButton();
        // The first press shows the chosen lines, the second closes the picker with true, meaning
        // that there are lines to take over.
        QVERIFY(model->showLines());
        QCOMPARE(model->buttonLabel(), t("materials_save"));
        model->pressButton();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), true);
        // The document that opened the picker saves the lines itself, so nothing is sent here.
        QCOMPARE(service->requestsTo(s("productMaterials")).size(), 0);
    }

    void technologyCardSaveRefusedWhileALineLacksSizeOrQuantity()
    {
        QVERIFY(openCategory(0, 0));
        const QList<IMaterial> all = model->materials();
        const QList<IGroup> groups = model->masterGroups();
        IProduct product;
        product.oid = s("P2");
        product.name = s("Хуушуур");
        model = std::make_unique<MaterialsModel>();
        model->initDialog(product, groups, all);
        // A product without lines opens on the choice of materials; one that has lines opens on
        // them.
        QVERIFY(!model->showLines());
        model->selectGroup(0);
        model->selectCategory(0);
        model->tapRow(rowOf(s("Хонины мах")));
        model->pressButton();
        QVERIFY(model->showLines());
        QSignalSpy toasts(model.get(), &MaterialsModel::toastRequested);
        QSignalSpy closed(model.get(), &MaterialsModel::closeRequested);
        service->clearRequests();
        // The line has its size of 1 from the choice but no quantity yet, so the press ends in a
        // toast, with no request and the picker still open.
        model->pressButton();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), t("materials_check_size_qty"));
        QCOMPARE(service->count(), 0);
        // The quantity comes as the text of the field and must arrive in the request as the number
        // 0.15.
        model->setLineQty(0, s("0.15"));
        model->lineQtyFocusLost(0);
        QCOMPARE(service->count(), 0); // a new line only keeps its quantity
        model->pressButton();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(service->count(), 1);
        // Unlike the stock-document picker, the technology card saves its lines to the service
        // before it closes.
        QCOMPARE(service->last().path, s("productMaterials"));
        const QJsonArray sent = service->last().json().toArray();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).toObject().value(s("materialId")).toString(), s("MT4"));
        QCOMPARE(sent.at(0).toObject().value(s("qty")).toDouble(), 0.15);
    }

    void technologyCardOpensOnItsLines()
    {
        IProduct product;
        product.oid = s("P1");
        IProductMaterial line;
        line.oid = s("PM1");
        line.materialId = s("MT1");
        line.name = s("Үхрийн мах");
        line.size = 1;
        line.qty = 0.08;
        product.productMaterials = {line};
        model = std::make_unique<MaterialsModel>();
        // Neither groups nor materials are given: the lines of the product are enough to show
        // them.
        model->initDialog(product, {}, {});
        QVERIFY(model->showLines());
        QCOMPARE(model->buttonLabel(), t("materials_done"));
        QSignalSpy closed(model.get(), &MaterialsModel::closeRequested);
        model->pressButton();
        QCOMPARE(closed.size(), 1);
        // Nothing was changed, so the button says "done" and the answer is false, which tells the
        // caller that there is nothing to take over.
        QCOMPARE(closed.at(0).at(0).toBool(), false);
    }

    void removeLineSendsADeleteOnlyForASavedLine_data()
    {
        // A line counts as saved by its id: a missing id and an empty one both mean that the
        // service doesn't know it. The refused row uses the same saved line and differs in the
        // service's answer.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("refused");
        const QJsonObject base{{s("materialId"), s("MT1")}, {s("name"), s("Үхрийн мах")}, {s("size"), 1}, {s("qty"), 0.08}};
        QJsonObject emptyId = base;
        emptyId.insert(s("oid"), s(""));
        QJsonObject realId = base;
        realId.insert(s("oid"), s("PM1"));
        QTest::newRow("empty id") << emptyId << false << false;
        QTest::newRow("no id") << base << false << false;
        QTest::newRow("saved, deleted") << realId << true << false;
        QTest::newRow("saved, refused") << realId << true << true;
    }

    void removeLineSendsADeleteOnlyForASavedLine()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, saved);
        QFETCH(bool, refused);
        // The line is read from JSON because that is how the two cases, no id and an empty id, can
        // reach the model.
        const auto line = IProductMaterial::fromJson(json);
        QVERIFY(line);
        IProduct product;
        product.oid = s("P1");
        product.productMaterials = {*line};
        model = std::make_unique<MaterialsModel>();
        model->initDialog(product, {}, {});
        QVERIFY(model->showLines());
        QCOMPARE(model->lineRows().size(), 1);
        if (refused)
            service->script("DELETE", s("productMaterial"), FakeReply::failure(s("Устгах боломжгүй")));
        service->clearRequests();
        model->removeLine(0);
        if (!saved) {
            // Gone at once, with nothing sent and no loading overlay.
            QCOMPARE(model->lineRows().size(), 0);
            QCOMPARE(service->count(), 0);
            QCOMPARE(prompts->loadings, 0);
            return;
        }
        // The overlay is opened within the call itself, while the request is waited for below.
        QCOMPARE(prompts->loadings, 1);
        QTRY_COMPARE(service->count(), 1);
        QCOMPARE(service->last().method, QByteArray("DELETE"));
        QCOMPARE(service->last().path, s("productMaterial"));
        QCOMPARE(service->last().queryValue(s("productMaterialId")), s("PM1"));
        if (refused) {
            QTRY_COMPARE(prompts->failures.size(), 1);
            // The line is still there after a refusal; it goes only when the DELETE has succeeded.
            QCOMPARE(model->lineRows().size(), 1);
        } else {
            QTRY_COMPARE(model->lineRows().size(), 0);
            QVERIFY(prompts->failures.isEmpty());
        }
    }

    // --- The groups drawer -----------------------------------------------------------------

    void drawerTicksAndUntickGroupsAndCategories()
    {
        QVERIFY(openCategory(0, 0));
        // The drawer lists the whole catalogue, so it has a third group that the chips don't show.
        QCOMPARE(titlesOf(model->drawerGroups(), "name"),
                 (QStringList{s("Хүнсний бүтээгдэхүүн"), s("Сав баглаа боодол"), s("Ундаа")}));
        service->clearRequests();
        // The index counts the drawer's groups, where 2 is G3, not yet taken up.
        model->tickGroup(2, true);
        QTRY_COMPARE(model->groupChecks().value(s("G3")), true);
        // Ticking takes two requests: the POST takes the group up, and the GET then reads it back
        // with the link that the later requests use.
        QCOMPARE(pathsOf(service->requests()), (QStringList{s("POST masterGroup"), s("GET group")}));
        QCOMPARE(service->requests().at(0).json(),
                 QJsonValue(QJsonObject{{s("oid"), QJsonValue::Null}, {s("masterId"), s("IM1")}, {s("groupId"), s("G3")}}));
        QCOMPARE(service->requests().at(1).rawQuery, s("&masterId=IM1&groupId=G3"));
        QCOMPARE(model->masterGroups().size(), 3);
        QCOMPARE(model->drawerGroups().at(2).toMap().value(s("categories")).toList().size(), 1);

        service->clearRequests();
        // Group index first, category index second. The group has to be taken up already, as the
        // request names it by its link.
        model->tapDrawerCategory(2, 0);
        QTRY_COMPARE(model->categoryChecks().value(s("C5")), true);
        QCOMPARE(service->requests().at(0).path, s("category"));
        QCOMPARE(service->requests().at(0).rawQuery, s("masterGroupId=G3-link"));
        QCOMPARE(service->requests().at(0).json(),
                 QJsonValue(QJsonArray{QJsonObject{{s("oid"), s("C5")}, {s("groupId"), s("G3")}, {s("name"), s("Ундаа, шүүс")}}}));
        // The category is added to the restaurant's own group as well, not just to the ticks.
        QTRY_COMPARE(model->masterGroups().at(2).categories.size(), 1);

        service->clearRequests();
        model->tapDrawerCategory(2, 0);
        // After unticking the entry stays and says false; the category was never removed from the
        // map.
        QTRY_COMPARE(model->categoryChecks().value(s("C5")), false);
        QCOMPARE(service->requests().at(0).method, QByteArray("DELETE"));
        QCOMPARE(service->requests().at(0).rawQuery, s("masterCategoryId=C5-link"));

        // Unticking the selected category leaves it selected.
        model->tapDrawerCategory(0, 0);
        QTRY_COMPARE(model->categoryChecks().value(s("C1")), false);
        // The first group had two categories, so one remains.
        QTRY_COMPARE(model->masterGroups().at(0).categories.size(), 1);
        QVERIFY(model->selectedCategory());
        QCOMPARE(model->selectedCategory()->id, s("C1"));

        // Unticking the selected group clears the selection.
        service->clearRequests();
        model->tickGroup(0, false);
        QTRY_COMPARE(model->groupChecks().value(s("G1")), false);
        QCOMPARE(service->requests().at(0).method, QByteArray("DELETE"));
        // The path of this DELETE begins with a capital letter, unlike the POST that ticks a
        // group. The comparison is case-sensitive, so the two must not be unified by accident.
        QCOMPARE(service->requests().at(0).path, s("MasterGroup"));
        QCOMPARE(service->requests().at(0).rawQuery, s("masterGroupId=G1-link"));
        // The category goes with its group, since a category can't stay selected without one.
        QVERIFY(!model->selectedGroup());
        QVERIFY(!model->selectedCategory());
        // Three groups after ticking G3, two after unticking G1.
        QCOMPARE(model->masterGroups().size(), 2);

        // Closing the drawer reloads the materials under the overlay.
        service->clearRequests();
        // Earlier requests have opened overlays of their own, so the count is compared with its
        // value from just before.
        const int loadings = prompts->loadings;
        model->drawerClosed();
        QTRY_COMPARE(service->requestsTo(s("materials")).size(), 1);
        QTRY_COMPARE(prompts->loadings, loadings + 1);
    }

    void refusedTickChangesNothing()
    {
        QVERIFY(openCategory(0, 0));
        // The first of the two requests is refused, so the group must not be added and its tick
        // must not appear.
        service->script("POST", s("masterGroup"), FakeReply::failure(s("Эрхгүй")));
        model->tickGroup(2, true);
        QTRY_COMPARE(prompts->failures.size(), 1);
        // The default of false covers both a missing entry and one that says false.
        QVERIFY(!model->groupChecks().value(s("G3"), false));
        QCOMPARE(model->masterGroups().size(), 2);
    }
};

// The view models need an event loop but no window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestMaterials)
#include "tst_materials.moc"
