/*
 * Keeps the restaurant's material list and serves it in four uses picked by use(): managing
 * materials, opening their movement history, and picking lines for a technology card or a stock
 * document. The pickers get their lists from initDialog(), the other two from start(). Groups,
 * materials, search results and picked lines are the shared state, and everything displayed is
 * derived from them. Methods that alter that state emit changed(), which the constructor connects
 * to the rebuilding of the rows and of the cached lists. Requests run in coroutines that look
 * records up again after a wait.
 */
#include "materialsModel.h"

#include "movementHistory.h"

#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "materialItemsSheetModel.h"
#include "materialSheetModel.h"
#include "materialsPrompts.h"
#include "movementHistory.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QVariantMap>
#include <cmath>

namespace {
// Local matches and those from the service share this cap: with 3 local hits, searchTask() can add
// 2 at most.
constexpr int suggestionLimit = 5;

QString numberText(std::optional<double> value)
{
    // The 'g' format drops trailing zeros, so 1.0 reads "1" and 2.5 reads "2.5". A missing number
    // gives an empty text, which keeps it apart from 0.
    return value ? QString::number(*value, 'g', 12) : QString();
}

// Returns a copy of the first group with this id. Two missing ids compare equal, so a missing id
// finds a group that has none either.
std::optional<IGroup> groupOf(const QList<IGroup> &groups, const std::optional<QString> &id)
{
    for (const IGroup &g : groups) {
        if (g.id == id)
            return g;
    }
    return std::nullopt;
}
} // namespace

MaterialsModel::MaterialsModel(QObject *parent)
    : ViewModel(parent)
{
    // The rows follow every change that alters them; only the rows that read differently are
    // redrawn.
    connect(this, &MaterialsModel::changed, this, &MaterialsModel::updateRows);
    connect(this, &MaterialsModel::changed, this, &MaterialsModel::updateShownLists);
    // Nothing has emitted changed() yet, so the cached lists get their first content here.
    updateShownLists();
}

// Builds all five lists on each change, but signals only those whose content differs from what was
// last shown. Typing a quantity therefore does not make the chips or the drawer redraw.
void MaterialsModel::updateShownLists()
{
    const auto follow = [this](QVariantList &shown, QVariantList now, void (MaterialsModel::*told)()) {
        if (now == shown)
            return;
        // The cache is replaced before the signal goes out, so a handler that triggers another
        // changed() compares with the new content and the same signal is not sent twice.
        shown = std::move(now);
        emit(this->*told)();
    };
    follow(m_shown.chips, chips(), &MaterialsModel::chipsChanged);
    follow(m_shown.categories, categoryTiles(), &MaterialsModel::categoriesChanged);
    follow(m_shown.suggestions, suggestionRows(), &MaterialsModel::suggestionsChanged);
    follow(m_shown.drawerGroups, drawerGroups(), &MaterialsModel::drawerGroupsChanged);
    follow(m_shown.lines, lineRows(), &MaterialsModel::linesChanged);
}

QString MaterialsModel::masterId() const
{
    // An id of the screen's own wins over the one of the provider's current master. With neither,
    // the result is empty.
    if (!m_masterId.isEmpty())
        return m_masterId;
    const auto &master = InventoryProvider::instance()->master();
    return master ? master->oid : QString();
}

void MaterialsModel::setIsSearch(bool value)
{
    if (m_isSearch == value)
        return;
    m_isSearch = value;
    emit changed();
}

void MaterialsModel::setIsInvoice(bool value)
{
    if (m_isInvoice == value)
        return;
    m_isInvoice = value;
    emit changed();
}

MaterialsModel::Use MaterialsModel::use() const
{
    // The order is a precedence: a product makes this a technology card whatever the flags say,
    // and the invoice flag wins over the search flag.
    if (m_product)
        return Use::technologyCard;
    if (m_isInvoice)
        return Use::stockDocument;
    return m_isSearch ? Use::history : Use::management;
}

void MaterialsModel::initDialog(std::optional<IProduct> product, QList<IGroup> groups, QList<IMaterial> materials)
{
    m_product = std::move(product);
    m_materials = std::move(materials);
    m_masterGroups = std::move(groups);
    m_lines.clear();
    // m_firstQty runs parallel to m_lines, one starting quantity per line at the same index.
    // Whatever adds or removes a line must do the same here, or lineQtyFocusLost() compares with
    // another line's quantity.
    m_firstQty.clear();
    m_showLines = false;
    if (m_product && !m_product->productMaterials.isEmpty()) {
        m_lines = m_product->productMaterials;
        for (const IProductMaterial &line : m_lines)
            m_firstQty << line.qty;
        // A product that already has materials opens on its lines; otherwise the picker opens on
        // the list.
        m_showLines = true;
    }
    emit changed();
}

// --- Loading -------------------------------------------------------------------------------

void MaterialsModel::start()
{
    if (isDialog())
        return; // the pickers take their lists from the caller (initDialog)
    const QString master = masterId();
    // The loader holds only the id, so it does not touch this object while the lists are on their
    // way.
    load([master] { return loadLists(master); },
         [this](const Result<MaterialLists> &result) {
             // After a failed load the lists held before stay in place.
             if (!result) {
                 emit changed();
                 return;
             }
             m_masterGroups = result->groups;
             m_allGroups = result->allGroups;
             m_materials = result->materials;
             // These three steps read the lists just assigned: the ticks come from the
             // restaurant's groups, the selected group is replaced by its new record, and the
             // search runs over the new materials.
             initializeGroupCheckboxState();
             followSelectedGroup();
             onSearchChanged();
             emit changed();
         });
}

namespace {
// One list of the materials screen's load. A failed reply says "error_occurred", as every list
// of the inventory does; an unreadable one says so (the detail goes to the log).
template <typename T>
QCoro::Task<Result<QList<T>>> readList(QCoro::Task<MyResult> asking, const char *what)
{
    const MyResult reply = co_await std::move(asking);
    // The reply's own failure kind is passed on; only the text is the common one.
    if (!reply.status)
        co_return Failure{reply.kind(), Lang::get(QStringLiteral("error_occurred"))};
    QString why;
    auto read = T::fromListJson(reply.data, &why);
    // This asks whether the reply could be parsed. An empty list is a good result and goes
    // through.
    if (!read) {
        qWarning().noquote() << "the" << what << "cannot be read:" << why;
        co_return Failure{FailureKind::unreadableReply, Lang::get(QStringLiteral("server_reply_unreadable"))};
    }
    co_return std::move(*read);
}
} // namespace

QCoro::Task<Result<MaterialsModel::MaterialLists>> MaterialsModel::loadLists(QString masterId)
{
    // The lists are asked for one after the other and the first failure ends the load. The result
    // is all three or none, so start() never mixes new groups with old materials.
    QCoro::Task<Result<QList<IGroup>>> askingGroups = readList<IGroup>(IGroup::getGroups(masterId), "restaurant's groups");
    const Result<QList<IGroup>> groups = co_await std::move(askingGroups);
    if (!groups)
        co_return groups.failure();
    QCoro::Task<Result<QList<IGroup>>> askingAll = readList<IGroup>(IGroup::getAllGroups(), "catalogue's groups");
    const Result<QList<IGroup>> all = co_await std::move(askingAll);
    if (!all)
        co_return all.failure();
    QCoro::Task<Result<QList<IMaterial>>> askingMaterials =
        readList<IMaterial>(IMaterial::getMaterials(masterId), "inventory materials");
    const Result<QList<IMaterial>> materials = co_await std::move(askingMaterials);
    if (!materials)
        co_return materials.failure();
    co_return MaterialLists{groups.value(), all.value(), materials.value()};
}

QCoro::Task<> MaterialsModel::fetchMaterialsTask()
{
    // Reads the materials alone, leaving groups, ticks and selection as they are.
    const QString master = masterId();
    auto loading = MaterialsPrompts::instance().withLoading([master] { return IMaterial::getMaterials(master); });
    const auto result = co_await Lifetime::whileAlive(this, std::move(loading));
    // The outer value is missing when this object went away during the wait, the inner one when
    // the request failed. No member may be touched in the first case, so this test comes before
    // any use of the model.
    if (!result || !*result)
        co_return;
    QString why;
    auto read = IMaterial::fromListJson((*result)->data, &why);
    if (!read) {
        qWarning().noquote() << "the inventory materials cannot be read:" << why;
        // The old list stays on screen next to the error.
        setError(Lang::get(QStringLiteral("server_reply_unreadable")));
    } else {
        m_materials = *read;
        // The search results are copies of materials, so they are made again from the new list.
        onSearchChanged();
    }
    emit changed();
}

void MaterialsModel::initializeGroupCheckboxState()
{
    for (const IGroup &group : m_masterGroups) {
        // A group without an id cannot be a key and is skipped, though its categories are still
        // ticked. Ids never entered here read as unticked in the drawer.
        if (group.id)
            m_groupChecks.insert(*group.id, true);
        for (const ICategory &category : group.categories)
            m_categoryChecks.insert(category.id, true);
    }
}

// --- The list ------------------------------------------------------------------------------

QVariantList MaterialsModel::chips() const
{
    QVariantList out;
    for (const IGroup &group : m_masterGroups) {
        // The selected group is a copy and not a position in the list, so it is recognised by its
        // id.
        out << QVariantMap{{QStringLiteral("id"), group.id.value_or(QString())},
                           {QStringLiteral("name"), group.name.value_or(QString())},
                           {QStringLiteral("selected"), m_selectedGroup && m_selectedGroup->id == group.id}};
    }
    return out;
}

QVariantList MaterialsModel::categoryTiles() const
{
    QVariantList out;
    if (!m_selectedGroup)
        return out;
    for (const ICategory &category : m_selectedGroup->categories) {
        out << QVariantMap{{QStringLiteral("id"), category.id},
                           {QStringLiteral("name"), category.name.value_or(QString())},
                           {QStringLiteral("selected"), m_selectedCategory && m_selectedCategory->id == category.id}};
    }
    return out;
}

void MaterialsModel::selectGroup(int index)
{
    if (index < 0 || index >= m_masterGroups.size())
        return;
    // The category belonged to the former group and is cleared with it, which leaves the list
    // empty until a category is chosen.
    m_selectedGroup = m_masterGroups.at(index);
    m_selectedCategory.reset();
    emit changed();
}

void MaterialsModel::selectCategory(int index)
{
    if (!m_selectedGroup || index < 0 || index >= m_selectedGroup->categories.size())
        return;
    m_selectedCategory = m_selectedGroup->categories.at(index);
    // Choosing a category with the search field focused ends the search. The fields are cleared
    // before the signal, so a handler that sets the same text or focus again finds nothing to
    // change.
    if (m_searchFocused) {
        m_searchText.clear();
        m_searchFocused = false;
        m_searchResults.clear();
        emit searchFocusCleared();
    }
    emit changed();
}

void MaterialsModel::followSelectedGroup()
{
    // m_selectedGroup is a copy and would keep showing old categories after the groups were read
    // again. A group no longer listed keeps its old copy here; resetChecks() clears it before
    // calling this.
    if (m_selectedGroup) {
        if (auto current = groupOf(m_masterGroups, m_selectedGroup->id))
            m_selectedGroup = current;
    }
}

QList<IMaterial> MaterialsModel::categoryMaterials() const
{
    QList<IMaterial> out;
    if (!m_selectedCategory)
        return out;
    for (const IMaterial &material : m_materials) {
        if (material.categoryId == m_selectedCategory->id)
            out << material;
    }
    return out;
}

// Three cases: no category gives no rows; an empty search, or one whose suggestions are showing,
// leaves the whole category visible; otherwise the rows are the search results. In the history use
// suggestions never show, so typing narrows the list itself.
QList<IMaterial> MaterialsModel::shownMaterials() const
{
    if (!m_selectedCategory)
        return {};
    if (m_searchText.isEmpty() || showSearch())
        return categoryMaterials();
    return m_searchResults;
}

QVariantMap MaterialsModel::rowOf(const IMaterial &material) const
{
    const QList<Imaterialitem> items = material.items.value_or(QList<Imaterialitem>());
    QString subtitle = Lang::get("materials_sub_material_count");
    // A catalogue material shows how many variants are taken up out of all: two linked of five
    // gives "2 / 5". The restaurant's own material shows just "5".
    if (material.isGlobal.value_or(false)) {
        int linked = 0;
        for (const Imaterialitem &item : items)
            linked += item.masterMaterialItemId ? 1 : 0;
        subtitle += QString::number(linked) + QStringLiteral(" / ");
    }
    subtitle += QString::number(items.size());
    QString trailing = QStringLiteral("edit");
    if (use() == Use::history) {
        trailing = QStringLiteral("arrow");
    } else if (isDialog()) {
        trailing = QStringLiteral("box");
        for (const IProductMaterial &line : m_lines) {
            // The first test is needed because two missing ids would compare equal and tick an
            // unrelated row.
            if (line.materialId && line.materialId == material.id)
                trailing = QStringLiteral("tick");
        }
    }
    return {{QStringLiteral("title"), material.name.value_or(QString())},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("trailing"), trailing}};
}

void MaterialsModel::updateRows()
{
    // Comparing the materials costs far less than making thousands of row maps again, which
    // each keystroke in the search field would otherwise do.
    RowsSource source{shownMaterials(), use(), {}, Lang::get("materials_sub_material_count")};
    if (isDialog()) {
        for (const IProductMaterial &line : m_lines)
            source.picked << line.materialId;
    }
    if (m_rowsSource == source)
        return;
    m_rowsSource = std::move(source);
    m_rowModel.setRows(rows());
}

QVariantList MaterialsModel::rows() const
{
    QVariantList out;
    for (const IMaterial &material : shownMaterials())
        out << rowOf(material);
    return out;
}

std::optional<IMaterial> MaterialsModel::materialById(const QString &id) const
{
    for (const IMaterial &material : m_materials) {
        if (material.id == id)
            return material;
    }
    return std::nullopt;
}

void MaterialsModel::tapRow(int row)
{
    // The row number counts in shownMaterials(), the same order rows() uses, so both must keep
    // reading that one list.
    const QList<IMaterial> shown = shownMaterials();
    if (row < 0 || row >= shown.size())
        return;
    const IMaterial material = shown.at(row);
    switch (use()) {
    case Use::history:
        emit movementRequested(material.id.value_or(QString()));
        Lifetime::deliver(openMovementHistory(material), this, [] {});
        return;
    case Use::management:
        Lifetime::deliver(openMaterialSheet(material), this, [this] { emit changed(); });
        return;
    case Use::technologyCard:
    case Use::stockDocument:
        addLine(material);
        return;
    }
}

// --- Searching -----------------------------------------------------------------------------

bool MaterialsModel::showSearch() const
{
    // Suggestions need the management use, a text, the focus and at least one hit. When the focus
    // leaves, text and hits remain, and shownMaterials() then shows those hits as the list.
    return use() == Use::management && !m_searchText.isEmpty() && m_searchFocused && !m_searchResults.isEmpty();
}

QString MaterialsModel::searchButton() const
{
    if (isDialog())
        return QString();
    // The plus appears when the typed text found nothing, offering to create a material of that
    // name. pressPlus() checks this same answer before acting.
    if (m_searchResults.isEmpty() && !m_searchText.isEmpty() && m_searchFocused)
        return QStringLiteral("plus");
    return QStringLiteral("search");
}

QVariantList MaterialsModel::suggestionRows() const
{
    QVariantList out;
    for (const IMaterial &material : m_searchResults) {
        out << QVariantMap{{QStringLiteral("name"), material.name.value_or(QString())},
                           {QStringLiteral("used"), material.masterMaterialId.has_value()}};
    }
    return out;
}

void MaterialsModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    // The results must be ready before changed(), since the rows and suggestions are built from
    // them in its handlers.
    onSearchChanged();
    emit changed();
}

void MaterialsModel::setSearchFocused(bool focused)
{
    if (m_searchFocused == focused)
        return;
    m_searchFocused = focused;
    emit changed();
}

// Searches in two stages: the loaded materials at once, then the service if fewer than five were
// found. It does not emit changed() itself, so each caller does so after it.
void MaterialsModel::onSearchChanged()
{
    if (m_searchText.isEmpty()) {
        m_searchResults.clear();
        return;
    }
    // Both sides are lowered, so "MI" finds "Milk" and also "Semi". The service gets the text as
    // typed.
    const QString text = m_searchText.toLower();
    const std::optional<QString> categoryId = m_selectedCategory ? std::optional<QString>(m_selectedCategory->id) : std::nullopt;
    m_searchResults.clear();
    for (const IMaterial &material : m_materials) {
        if (m_searchResults.size() >= suggestionLimit)
            break;
        // With no category chosen, only materials that have no category either can match.
        if (material.categoryId == categoryId && material.name && material.name->toLower().contains(text))
            m_searchResults << material;
    }
    // The pickers and the history search stay within the loaded materials; only the management use
    // asks the service for more.
    if (use() == Use::management && m_searchResults.size() < suggestionLimit)
        Lifetime::deliver(searchTask(m_searchText, categoryId), this, [] {});
}

QCoro::Task<> MaterialsModel::searchTask(QString text, std::optional<QString> categoryId)
{
    auto asking = IMaterial::searchMaterial(categoryId.value_or(QString()), text);
    auto guarded = Lifetime::whileAlive(this, std::move(asking));
    const auto result = co_await std::move(guarded);
    // A reply for a text typed over since is of no use.
    if (!result || !result->status || text != m_searchText)
        co_return;
    QString why;
    const auto similar = IMaterial::fromListJson(result->data, &why);
    // Only logged: the local hits are already on screen and remain usable.
    if (!similar) {
        qWarning().noquote() << "the similar materials cannot be read:" << why;
        co_return;
    }
    bool added = false;
    for (const IMaterial &material : *similar) {
        // Local hits come first and the service's fill the places left. A material the service
        // returns again is recognised by its id and not listed twice.
        if (m_searchResults.size() >= suggestionLimit)
            break;
        bool listed = false;
        for (const IMaterial &have : m_searchResults)
            listed = listed || have.id == material.id;
        if (!listed) {
            m_searchResults << material;
            added = true;
        }
    }
    if (added)
        emit changed();
}

void MaterialsModel::tapSuggestion(int row)
{
    if (row < 0 || row >= m_searchResults.size())
        return;
    // The material is passed by value, so a search that replaces the results while the sheet is
    // open does not affect it.
    Lifetime::deliver(openMaterialSheet(m_searchResults.at(row)), this, [this] { emit changed(); });
}

void MaterialsModel::pressPlus()
{
    // A category is required because the new material takes its id.
    if (searchButton() != QLatin1String("plus") || !m_selectedCategory)
        return;
    IMaterial material;
    material.name = m_searchText;
    material.categoryId = m_selectedCategory->id;
    material.measure = IMeasureType::kilogram;
    // The material has no id, which is what puts the sheet into its creation mode.
    Lifetime::deliver(openMaterialSheet(material), this, [this] { emit changed(); });
}

// --- The material sheet --------------------------------------------------------------------

QCoro::Task<> MaterialsModel::openMaterialSheet(IMaterial material)
{
    MaterialSheetCallbacks callbacks;
    // The sheet may outlive the screen: the delete is told to the sheet in any case, and to the
    // list only while the screen lives.
    callbacks.onDeleted = [removed = Lifetime::bound(this, [this](const IMaterial &m) { materialRemoved(m); })](
                              IMaterial m) { return deleteMaterial(std::move(m), removed); };
    callbacks.onAdded = Lifetime::bound(this, [this](IMaterial m) { materialAdded(m); });
    callbacks.onUpdated = Lifetime::bound(this, [this](IMaterial m) { materialUpdated(m); });
    // Deleted later: the closing sheet may still read it.
    auto *sheet = new MaterialSheetModel(masterId(), std::move(material), std::move(callbacks));
    auto showing = MaterialsPrompts::instance().materialSheet(sheet);
    co_await std::move(showing);
    sheet->deleteLater();
}

// Uses no member, because it may finish after the screen is gone; the list is reached only through
// the removed callback.
QCoro::Task<bool> MaterialsModel::deleteMaterial(IMaterial material, std::function<void(const IMaterial &)> removed)
{
    auto deleting = MaterialsPrompts::instance().withLoading([material] {
        return IMaterial::deleteMaterial(material.id.value_or(QString()), material.masterMaterialId.value_or(QString()));
    });
    const std::optional<MyResult> result = co_await std::move(deleting);
    // A failed request answers false and skips the callback, so both the list and the open sheet
    // keep the material.
    if (!result)
        co_return false;
    removed(material);
    co_return true;
}

void MaterialsModel::materialRemoved(const IMaterial &material)
{
    for (int i = 0; i < m_materials.size(); ++i) {
        if (m_materials.at(i).id == material.id) {
            m_materials.removeAt(i);
            break;
        }
    }
    // The search runs again so that a deleted material does not stay among the suggestions.
    onSearchChanged();
    emit changed();
}

void MaterialsModel::materialAdded(const IMaterial &material)
{
    // A catalogue material taken up is already listed: its entry is replaced.
    for (IMaterial &have : m_materials) {
        // Without the id test, a new material without an id would overwrite another that has none.
        if (material.id && have.id == material.id) {
            have = material;
            onSearchChanged();
            emit changed();
            return;
        }
    }
    m_materials << material;
    onSearchChanged();
    emit changed();
}

// Replaces the entry in place, keeping its position. A material that is not listed is not added.
void MaterialsModel::materialUpdated(const IMaterial &material)
{
    for (IMaterial &have : m_materials) {
        if (have.id == material.id) {
            have = material;
            break;
        }
    }
    onSearchChanged();
    emit changed();
}

// --- The groups drawer ---------------------------------------------------------------------

QVariantList MaterialsModel::drawerGroups() const
{
    QVariantList out;
    for (const IGroup &group : m_allGroups) {
        const QString id = group.id.value_or(QString());
        // The tick comes from the check maps, while "linked" tells whether the restaurant's groups
        // really hold this one. Categories are given only for a ticked group, so an unticked one
        // has nothing to unfold.
        const bool ticked = m_groupChecks.value(id, false);
        const bool linked = groupOf(m_masterGroups, group.id).has_value();
        QVariantList categories;
        if (ticked) {
            for (const ICategory &category : group.categories) {
                categories << QVariantMap{{QStringLiteral("id"), category.id},
                                          {QStringLiteral("name"), category.name.value_or(QString())},
                                          {QStringLiteral("ticked"), m_categoryChecks.value(category.id, false)}};
            }
        }
        out << QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("name"), group.name.value_or(QString())},
                           {QStringLiteral("ticked"), ticked},
                           {QStringLiteral("linked"), linked},
                           {QStringLiteral("categories"), categories}};
    }
    return out;
}

void MaterialsModel::tickGroup(int index, bool tick)
{
    if (index < 0 || index >= m_allGroups.size() || !m_allGroups.at(index).id)
        return;
    Lifetime::deliver(tickGroupTask(*m_allGroups.at(index).id, tick), this, [] {});
}

QCoro::Task<> MaterialsModel::tickGroupTask(QString groupId, bool tick)
{
    const QString master = masterId();
    RequestCall call;
    if (tick) {
        call = [master, groupId] { return IGroup::addGroupToMaster(master, groupId); };
    } else {
        // Removing goes by the id of the link, which only the restaurant's version of the group
        // carries. Without one there is no request, and the group is only taken out of the lists
        // here.
        const std::optional<IGroup> linked = groupOf(m_masterGroups, groupId);
        if (linked && linked->masterGroupId) {
            call = [link = *linked->masterGroupId] { return IGroup::removeGroupFromMaster(link); };
        }
    }
    if (call) {
        auto sending = Lifetime::whileAlive(this, MaterialsPrompts::instance().withLoading(std::move(call)));
        const auto result = co_await std::move(sending);
        if (!result || !*result)
            co_return; // gone, or the overlay told why; nothing changes
    }
    if (tick) {
        // The reply to the linking is not used: the group is read back from the service, because
        // its links are needed later for unticking and for its categories.
        auto reading = Lifetime::whileAlive(this, updateOrAddGroup(groupId));
        if (!co_await std::move(reading))
            co_return;
    } else {
        // Runs backwards so that a removal does not shift the entries still to be visited.
        for (int i = m_masterGroups.size() - 1; i >= 0; --i) {
            if (m_masterGroups.at(i).id == groupId)
                m_masterGroups.removeAt(i);
        }
        resetChecks();
    }
    // The tick changes last, so a refused request leaves the drawer as it was.
    m_groupChecks.insert(groupId, tick);
    emit changed();
}

void MaterialsModel::tapDrawerCategory(int groupIndex, int categoryIndex)
{
    if (groupIndex < 0 || groupIndex >= m_allGroups.size())
        return;
    const IGroup &group = m_allGroups.at(groupIndex);
    if (categoryIndex < 0 || categoryIndex >= group.categories.size())
        return;
    // Group and category are handed over as copies, because m_allGroups may be replaced while the
    // request runs.
    Lifetime::deliver(tapCategoryTask(group, group.categories.at(categoryIndex)), this, [] {});
}

QCoro::Task<> MaterialsModel::tapCategoryTask(IGroup catalogueGroup, ICategory category)
{
    // The restaurant's version of the group holds the links; without it there is nothing to
    // link to (the drawer shows such categories without action).
    const std::optional<IGroup> linked = groupOf(m_masterGroups, catalogueGroup.id);
    if (!linked)
        co_return;
    const bool ticked = m_categoryChecks.value(category.id, false);
    RequestCall call;
    if (ticked) {
        std::optional<QString> link;
        for (const ICategory &c : linked->categories) {
            if (c.id == category.id)
                link = c.masterCategoryId;
        }
        // Unlinking needs the link's id, taken from the restaurant's version of the category; the
        // catalogue's category id would not do.
        if (!link)
            co_return;
        call = [link = *link] { return ICategory::deleteCategoryFromMaster(link); };
    } else {
        if (!linked->masterGroupId)
            co_return;
        call = [link = *linked->masterGroupId, category] { return ICategory::addCategoryToMaster(link, {category}); };
    }
    auto sending = Lifetime::whileAlive(this, MaterialsPrompts::instance().withLoading(std::move(call)));
    const auto result = co_await std::move(sending);
    if (!result || !*result)
        co_return;
    // The tick is flipped as soon as the request succeeds, and the drawer shows it before the
    // group is read again. That second reading then brings in the new links.
    m_categoryChecks.insert(category.id, !ticked);
    emit changed();
    auto reading = updateOrAddGroup(catalogueGroup.id.value_or(QString()));
    // Nothing after this wait touches the model, so no further test is needed.
    co_await std::move(reading);
}

QCoro::Task<> MaterialsModel::updateOrAddGroup(QString groupId)
{
    auto asking = Lifetime::whileAlive(this, IGroup::getGroup(masterId(), groupId));
    const auto read = co_await std::move(asking);
    if (!read || !read->status)
        co_return;
    const MyResult &result = *read;
    QString why;
    const auto groups = IGroup::fromListJson(result.data, &why);
    // The service answers with a list of which the first group is used. An empty list changes
    // nothing and is not logged as unreadable.
    if (!groups || groups->isEmpty()) {
        if (!groups)
            qWarning().noquote() << "the restaurant's group cannot be read:" << why;
        co_return;
    }
    const IGroup group = groups->first();
    updateCategoryState(group);
    bool replaced = false;
    for (IGroup &have : m_masterGroups) {
        // Replaced in place so that the chips keep their order; a group that is new to the
        // restaurant goes to the end.
        if (have.id == groupId) {
            have = group;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_masterGroups << group;
    resetChecks();
    emit changed();
}

void MaterialsModel::updateCategoryState(const IGroup &group)
{
    const std::optional<IGroup> catalogue = groupOf(m_allGroups, group.id);
    if (!catalogue)
        return;
    // Only clears ticks and never sets one. If the catalogue's group has a, b and c and the
    // restaurant's holds a and c, a tick on b is removed, while an unticked a stays unticked.
    for (const ICategory &category : catalogue->categories) {
        bool held = false;
        for (const ICategory &c : group.categories)
            held = held || c.id == category.id;
        if (!held && m_categoryChecks.value(category.id, false))
            m_categoryChecks.insert(category.id, false);
    }
}

void MaterialsModel::resetChecks()
{
    // To be called after m_masterGroups has changed. The selection survives while its group is
    // still held; once the group is gone, the category goes with it.
    if (m_selectedGroup && groupOf(m_masterGroups, m_selectedGroup->id)) {
        bool keep = false;
        if (m_selectedCategory) {
            for (const ICategory &c : m_selectedGroup->categories)
                keep = keep || c.id == m_selectedCategory->id;
        }
        if (!keep)
            m_selectedCategory.reset();
    } else {
        m_selectedGroup.reset();
        m_selectedCategory.reset();
    }
    // The chips are drawn again: the selected group is the re-read record from now on.
    followSelectedGroup();
}

void MaterialsModel::drawerClosed()
{
    // The materials are read again once, when the drawer closes, rather than after each tick.
    Lifetime::deliver(fetchMaterialsTask(), this, [] {});
}

// --- The pickers ---------------------------------------------------------------------------

void MaterialsModel::addLine(const IMaterial &material)
{
    for (const IProductMaterial &line : m_lines) {
        // A material can be picked once. Tapping it again does not take it out; that happens on
        // the lines page through removeLine().
        if (line.materialId && line.materialId == material.id) {
            emit toastRequested(Lang::get("materials_cannot_remove_here"));
            return;
        }
    }
    IProductMaterial line;
    line.materialId = material.id;
    line.name = material.name;
    line.measure = material.measure;
    // A material counted in units starts without a size, which has to be chosen from its variants.
    // Others get the size 1 and, if there are variants, the first one's colour.
    const bool unit = material.measure == IMeasureType::unit;
    if (!unit)
        line.size = 1.0;
    const QList<Imaterialitem> items = material.items.value_or(QList<Imaterialitem>());
    if (!unit && !items.isEmpty())
        line.color = items.first().color;
    m_lines << line;
    m_firstQty << line.qty;
    emit changed();
}

bool MaterialsModel::hasNewLines() const
{
    for (const IProductMaterial &line : m_lines) {
        // A line without an oid, or with an empty one, has not been stored yet; the same test
        // decides this throughout the pickers.
        if (!line.oid || line.oid->isEmpty())
            return true;
    }
    return false;
}

QString MaterialsModel::buttonLabel() const
{
    // On the list page the button counts the lines not stored yet: four lines of which three have
    // an oid give 1.
    if (!m_showLines) {
        int fresh = 0;
        for (const IProductMaterial &line : m_lines)
            fresh += (!line.oid || line.oid->isEmpty()) ? 1 : 0;
        return Lang::get("materials_add_lines").arg(fresh);
    }
    return hasNewLines() ? Lang::get("materials_save") : Lang::get("materials_done");
}

namespace {
// The line as the line editor reads it (ParentItemEditor's "line").
QVariantMap lineEditorMap(const IProductMaterial &line, std::optional<IMeasureType> measure)
{
    // A missing value becomes an invalid QVariant instead of 0 or an empty text, so the editor can
    // tell "not set" from a real zero.
    auto value = [](const auto &v) { return v ? QVariant(*v) : QVariant(); };
    return {{QStringLiteral("oid"), value(line.oid)},
            {QStringLiteral("materialId"), value(line.materialId)},
            {QStringLiteral("name"), value(line.name)},
            {QStringLiteral("measure"), measure ? QVariant(static_cast<int>(*measure)) : QVariant()},
            {QStringLiteral("size"), value(line.size)},
            {QStringLiteral("qty"), value(line.qty)},
            {QStringLiteral("price"), value(line.price)},
            {QStringLiteral("balance"), value(line.balance)},
            {QStringLiteral("color"), value(line.color)}};
}
} // namespace

QVariantList MaterialsModel::lineRows() const
{
    QVariantList out;
    for (const IProductMaterial &line : m_lines) {
        std::optional<IMeasureType> measure = line.measure;
        // The line's own unit wins; only a line without one takes the unit of its material, if
        // that is in the list.
        if (!measure && line.materialId) {
            if (auto material = materialById(*line.materialId))
                measure = material->measure;
        }
        // Until a size is set, the subtitle is empty and the quantity stays hidden.
        out << QVariantMap{{QStringLiteral("name"), line.name.value_or(QString())},
                           {QStringLiteral("subtitle"), line.size ? getColorSizeSubTitle(line.size, line.color, measure) : QString()},
                           {QStringLiteral("sizeText"), numberText(line.size)},
                           {QStringLiteral("qtyText"), numberText(line.qty)},
                           {QStringLiteral("showQty"), line.size.has_value()},
                           {QStringLiteral("isNew"), !line.oid || line.oid->isEmpty()},
                           {QStringLiteral("line"), lineEditorMap(line, measure)}};
    }
    return out;
}

void MaterialsModel::backToList()
{
    m_showLines = false;
    emit changed();
}

void MaterialsModel::pressButton()
{
    // One button, several steps: from the list it leads to the lines, with nothing new it closes
    // with false, and a stock document closes with true without sending. Only a technology card
    // goes on to the check and the save below.
    if (!m_showLines) {
        m_showLines = true;
        emit changed();
        return;
    }
    if (!hasNewLines()) {
        emit closeRequested(false);
        return;
    }
    if (use() == Use::stockDocument) {
        emit closeRequested(true);
        return;
    }
    for (const IProductMaterial &line : m_lines) {
        // Stored lines are checked along with the new ones. The test is for a missing value, so a
        // quantity of 0 passes.
        if (!line.size || !line.qty) {
            emit toastRequested(Lang::get("materials_check_size_qty"));
            return;
        }
    }
    Lifetime::deliver(saveLinesTask(), this, [] {});
}

QCoro::Task<> MaterialsModel::saveLinesTask()
{
    QList<IProductMaterial> fresh;
    for (const IProductMaterial &line : m_lines) {
        // Lines with an oid are already stored, and sending them again would add them twice.
        if (!line.oid || line.oid->isEmpty())
            fresh << line;
    }
    const QString productId = m_product ? m_product->oid : QString();
    auto sending = MaterialsPrompts::instance().withLoading(
        [productId, fresh] { return IProductMaterial::addProductMaterials(productId, fresh); });
    auto guarded = Lifetime::whileAlive(this, std::move(sending));
    const auto sent = co_await std::move(guarded);
    // After a failure the page stays open with its lines, ready for another press.
    if (!sent || !*sent)
        co_return;
    emit closeRequested(true);
}

void MaterialsModel::chooseLineVariant(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    Lifetime::deliver(chooseVariantTask(index), this, [] {});
}

QCoro::Task<> MaterialsModel::chooseVariantTask(int index)
{
    const IProductMaterial line = m_lines.at(index);
    const std::optional<IMaterial> material = line.materialId ? materialById(*line.materialId) : std::nullopt;
    if (!material)
        co_return;
    auto choosing = showMaterialItemsModal(*material);
    auto guarded = Lifetime::whileAlive(this, std::move(choosing));
    const auto chosen = co_await std::move(guarded);
    // Covers three endings: the screen is gone, the dialog gave no answer, or the choice is empty.
    // Of a longer choice only the first variant is used.
    if (!chosen || !*chosen || (*chosen)->isEmpty())
        co_return;
    const Imaterialitem variant = (*chosen)->first();
    const bool unit = material->measure == IMeasureType::unit;
    // Choosing the same variant again sends nothing. For materials not counted in units only the
    // colour matters, as their lines have the fixed size 1.
    if (variant.color == line.color && (variant.size == line.size || !unit))
        co_return;
    // A stored line changes here only after the service accepted it; a new one has nothing to
    // update there and changes at once.
    if (line.oid && !line.oid->isEmpty()) {
        auto sending = MaterialsPrompts::instance().withLoading([oid = *line.oid, variant] {
            return IProductMaterial::editProductMaterialWithCustomData(
                IProductMaterial::toUpdateItemJsonStatic(oid, variant.size, variant.color));
        });
        auto held = Lifetime::whileAlive(this, std::move(sending));
        const auto sent = co_await std::move(held);
        if (!sent || !*sent)
            co_return;
    }
    for (IProductMaterial &have : m_lines) {
        // The line is found again by material and oid, because lines may have been added or
        // removed during the wait and the index may point elsewhere.
        if (have.materialId == line.materialId && have.oid == line.oid) {
            have.size = unit ? variant.size : std::optional<double>(1.0);
            have.color = variant.color;
            break;
        }
    }
    emit changed();
}

void MaterialsModel::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    const IProductMaterial &line = m_lines.at(index);
    // A line not stored yet is dropped without a request, together with its starting quantity.
    if (!line.oid || line.oid->isEmpty()) {
        m_lines.removeAt(index);
        m_firstQty.removeAt(index);
        emit changed();
        return;
    }
    Lifetime::deliver(removeLineTask(index), this, [] {});
}

QCoro::Task<> MaterialsModel::removeLineTask(int index)
{
    // Reading the oid without a test relies on removeLine(), which starts this task only for lines
    // that have one.
    const QString oid = *m_lines.at(index).oid;
    auto sending = MaterialsPrompts::instance().withLoading([oid] { return IProductMaterial::deleteProductMaterial(oid); });
    auto guarded = Lifetime::whileAlive(this, std::move(sending));
    const auto sent = co_await std::move(guarded);
    if (!sent || !*sent)
        co_return;
    for (int i = 0; i < m_lines.size(); ++i) {
        // Searched by oid, since the index from before the wait may now belong to another line.
        if (m_lines.at(i).oid == oid) {
            m_lines.removeAt(i);
            m_firstQty.removeAt(i);
            break;
        }
    }
    emit changed();
}

void MaterialsModel::setLineQty(int index, const QString &text)
{
    if (index < 0 || index >= m_lines.size())
        return;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    m_lines[index].qty = ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void MaterialsModel::lineQtyFocusLost(int index)
{
    // Compared with the quantity the line started with, so passing through a field without
    // altering it sends nothing.
    if (index < 0 || index >= m_lines.size() || m_lines.at(index).qty == m_firstQty.value(index))
        return;
    if (m_lines.at(index).oid && !m_lines.at(index).oid->isEmpty())
        Lifetime::deliver(sendQtyTask(index), this, [] {});
    emit changed();
}

QCoro::Task<> MaterialsModel::sendQtyTask(int index)
{
    const IProductMaterial line = m_lines.at(index);
    // The body is built from the copy at this moment, so typing on while the request runs does not
    // alter what is sent.
    auto sending = MaterialsPrompts::instance().withLoading(
        [body = line.toUpdateQtyJson()] { return IProductMaterial::editProductMaterialWithCustomData(body); });
    auto guarded = Lifetime::whileAlive(this, std::move(sending));
    co_await std::move(guarded);
}
