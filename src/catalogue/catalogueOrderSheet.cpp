/*
 * Shows ordered groups or categories in a sheet, with an editor over it to add, change or delete
 * one record. A modal function loads the records into a CatalogueOrderModel and turns the sheet's
 * answer string into a choice, a clear or none. The list model merges the editor's answer into
 * m_entries, and changes of order go through normalizeOrders() to the OrderSaver of the kind. The
 * editor model sets m_result before it emits finished(), because the opener reads the result once
 * the sheet has answered.
 */
#include "catalogueOrderSheet.h"

#include "catalogueSheetHost.h"
#include "catalogueSheetSize.h"
#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "overlaySend.h"
#include "recordCall.h"
#include "svgIcons.h"
#include "textEntrySheets.h"

#include <QVariantMap>

// ---- the list ----

CatalogueOrderModel::CatalogueOrderModel(CatalogueKind kind, QString masterId, QString groupId, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_masterId(std::move(masterId))
    , m_groupId(std::move(groupId))
{
    // The saver outlives this model, so the connection names this as its context and ends with it.
    // The saver is shared by kind, so the refusal may belong to a batch that another model sent.
    connect(OrderSaver::of(m_kind), &OrderSaver::failed, this, [this](const QString &message) {
        m_failure = message;
        emit changed();
    });
}

void CatalogueOrderModel::load(QList<CatalogueEntry> entries, const std::optional<QString> &chosenId)
{
    m_entries = std::move(entries);
    CatalogueOrder::sortByOrder(m_entries);
    m_chosenId.reset();
    // An id that is not in the loaded list leaves none chosen, and answer() then gives "clear".
    if (chosenId) {
        for (const CatalogueEntry &e : m_entries) {
            if (e.id == *chosenId) {
                m_chosenId = e.id;
                break;
            }
        }
    }
    normalizeOrders();
}

std::optional<CatalogueEntry> CatalogueOrderModel::chosen() const
{
    if (!m_chosenId)
        return std::nullopt;
    // Looked up afresh by id, so the copy carries the record's present name and order; an id that
    // has left the list counts as none chosen.
    for (const CatalogueEntry &e : m_entries) {
        if (e.id == *m_chosenId)
            return e;
    }
    return std::nullopt;
}

QString CatalogueOrderModel::answer() const
{
    const auto c = chosen();
    return c ? c->id : clearAnswer;
}

QVariantList CatalogueOrderModel::rows() const
{
    QVariantList out;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const CatalogueEntry &e = m_entries.at(i);
        // The title counts from 1 while the stored order counts from 0: the record with order 0
        // shows as "1. name".
        out.append(QVariantMap{{QStringLiteral("id"), e.id},
                               {QStringLiteral("title"), QString::number(i + 1) + QStringLiteral(". ") + e.name},
                               {QStringLiteral("svgUrl"), e.svgUrl},
                               {QStringLiteral("hasIcon"), isGroups() && e.hasIcon()},
                               {QStringLiteral("chosen"), m_chosenId && e.id == *m_chosenId}});
    }
    return out;
}

int CatalogueOrderModel::sheet() const
{
    return isGroups() ? CatalogueSheets::ProductGroups : CatalogueSheets::ProductCategories;
}

QString CatalogueOrderModel::titleKey() const
{
    return isGroups() ? QStringLiteral("menu_category") : QStringLiteral("category");
}

QStringList CatalogueOrderModel::subTitleKeys() const
{
    if (count() > 0)
        return {QStringLiteral("change_order_press_hold_drag_row")};
    if (isGroups())
        return {QStringLiteral("no_menu_registered"), QStringLiteral("click_add_menu_button_create")};
    return {QStringLiteral("no_category_registered"), QStringLiteral("click_add_categiory_button_create")};
}

void CatalogueOrderModel::tap(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // The choice is kept as an id, not as a row, so it stays on the same record when a drag or a
    // renumbering moves it.
    const QString id = m_entries.at(row).id;
    if (m_chosenId && *m_chosenId == id)
        m_chosenId.reset();
    else
        m_chosenId = id;
    emit changed();
}

void CatalogueOrderModel::move(int from, int to)
{
    // A drop that moves nothing, or has an index out of range, ends here, so it sends no batch and
    // leaves m_failure as it is.
    if (!CatalogueOrder::move(m_entries, from, to))
        return;
    normalizeOrders();
}

void CatalogueOrderModel::choose()
{
    emit closeRequested(answer());
}

void CatalogueOrderModel::normalizeOrders()
{
    // Must come before the calls are built: each call copies its record, so the numbers have to be
    // final by then.
    CatalogueOrder::renumber(m_entries);
    QList<OrderSaver::Call> batch;
    for (const CatalogueEntry &e : std::as_const(m_entries)) {
        const CatalogueKind kind = m_kind;
        // The call owns its copy of the record, so a later change to the list, or the end of this
        // model, does not alter what is still waiting to be sent.
        batch.append([e, kind]() { return e.requestUpdate(kind); });
    }
    // Cleared before send(), since the first call may already start inside it and a refusal told
    // there would otherwise be wiped.
    m_failure.clear();
    OrderSaver::of(m_kind)->send(std::move(batch));
    emit changed();
}

void CatalogueOrderModel::applyAdded(const CatalogueEntry &entry)
{
    // Appended first, then sorted stably: an entry of order 0 added to A, B, C (0, 1, 2) lands
    // behind A and before B, and the renumbering then gives the four records 0 to 3.
    m_entries.append(entry);
    CatalogueOrder::sortByOrder(m_entries);
    normalizeOrders();
}

// Merges a saved record or a deletion into the chosen record. The choice must still be the record
// the editor was opened on, because the answer is matched by m_chosenId and not by the id it
// carries.
void CatalogueOrderModel::applyEdited(const CatalogueEditorAnswer &answer, qint64 orderWhenOpened)
{
    if (!m_chosenId)
        return;
    const QString id = *m_chosenId;
    if (answer.deleted) {
        m_entries.removeIf([&id](const CatalogueEntry &e) { return e.id == id; });
        // Let go together with the record, so that no id without a record stays behind as the
        // choice.
        m_chosenId.reset();
        normalizeOrders();
        return;
    }
    for (CatalogueEntry &e : m_entries) {
        if (e.id != id)
            continue;
        // Copies just the fields the editor can change; groupId, masterName and hasPin stay as the
        // list has them. For a category the icon fields are left alone too.
        e.name = answer.entry.name;
        e.order = answer.entry.order;
        if (isGroups()) {
            e.svgName = answer.entry.svgName;
            e.svgNameAbsent = answer.entry.svgNameAbsent;
            e.svgUrl = answer.entry.svgUrl;
        }
        break;
    }
    // A new rank moves the record and shifts others, so the whole list is sent again. With A, B, C
    // at 0, 1, 2, giving C rank 0 sorts it behind A, and the list becomes A, C, B with 0, 1, 2.
    // With the rank unchanged the editor's own save was enough, and the rows are just redrawn.
    if (answer.entry.order != orderWhenOpened) {
        CatalogueOrder::sortByOrder(m_entries);
        normalizeOrders();
        return;
    }
    emit changed();
}

void CatalogueOrderModel::add()
{
    if (m_editorOpen)
        return;
    Lifetime::deliver(addFlow(), this, [] {});
}

void CatalogueOrderModel::edit()
{
    if (m_editorOpen || !chosen())
        return;
    Lifetime::deliver(editFlow(), this, [] {});
}

QCoro::Task<> CatalogueOrderModel::addFlow()
{
    // Set before the first co_await, so a second tap on add or edit while the editor is open is
    // turned away by their guards.
    m_editorOpen = true;
    CatalogueEntry fresh;
    fresh.groupId = m_groupId;
    auto asking = catalogueEditorModal(m_kind, fresh, m_masterId);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    // The outer optional belongs to whileAlive, the inner one to the editor. With the outer one
    // empty the flow ends without touching a member, as the model may be gone.
    if (!answer)
        co_return;
    m_editorOpen = false;
    // A dismissed editor leaves the inner optional empty, and the list stays as it was. The entry
    // added is the one from the service's reply, not the blank one made above.
    if (*answer && !(*answer)->deleted)
        applyAdded((*answer)->entry);
}

QCoro::Task<> CatalogueOrderModel::editFlow()
{
    // Kept in this frame as a copy for the whole flow: its order is compared after the wait to
    // tell whether the rank was changed.
    const auto opened = chosen();
    if (!opened)
        co_return;
    m_editorOpen = true;
    // The editor gets a copy: an edit it does not save never reaches this list.
    auto asking = catalogueEditorModal(m_kind, *opened, QString());
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer)
        co_return;
    m_editorOpen = false;
    if (*answer)
        applyEdited(**answer, opened->order);
}

// ---- the editor ----

CatalogueEditorModel::CatalogueEditorModel(CatalogueKind kind, CatalogueEntry entry, QString masterId, QObject *parent)
    : ViewModel(parent)
    , m_kind(kind)
    , m_entry(std::move(entry))
    , m_masterId(std::move(masterId))
{
}

QString CatalogueEditorModel::title() const
{
    // A new record keeps the "add" title even after a name was typed, because the test is on the
    // id and not on the name.
    if (!hasId())
        return Lang::get(isGroups() ? QStringLiteral("add_new_menu") : QStringLiteral("add_new_category")).toUpper();
    return m_entry.name.toUpper();
}

void CatalogueEditorModel::setName(const QString &name)
{
    // An empty name is taken as well; canSave() then turns false and save() does nothing until a
    // name is entered.
    m_entry.name = name;
    emit changed();
}

void CatalogueEditorModel::setRankText(const QString &text)
{
    bool ok = false;
    // " 3 " gives 3, while "2.5" or an empty text fails to parse and keeps the old rank. Negative
    // numbers are taken: -1 sorts before the record at 0.
    const qint64 order = text.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    m_entry.order = order;
    emit changed();
}

void CatalogueEditorModel::setIcon(const QString &name, const QString &url)
{
    m_entry.svgName = name;
    // A picked icon ends the "read without a name" state; with the flag left set, toGroup() would
    // drop the new name.
    m_entry.svgNameAbsent = false;
    m_entry.svgUrl = url;
    emit changed();
}

void CatalogueEditorModel::editName() { Lifetime::deliver(nameFlow(), this, [] {}); }
void CatalogueEditorModel::editRank() { Lifetime::deliver(rankFlow(), this, [] {}); }
void CatalogueEditorModel::pickIcon()
{
    if (isGroups())
        Lifetime::deliver(iconFlow(), this, [] {});
}

QCoro::Task<> CatalogueEditorModel::nameFlow()
{
    TextFieldModalOptions options;
    options.text = m_entry.name;
    const QString title = Lang::get(isGroups() ? QStringLiteral("menu_name") : QStringLiteral("category_name"));
    auto asking = textFieldModal(Lang::get(QStringLiteral("naming")), title, options);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    // Empty at either level, the model gone or the sheet left without an answer, the name stays as
    // it is.
    if (answer && *answer)
        setName(**answer);
}

QCoro::Task<> CatalogueEditorModel::rankFlow()
{
    TextFieldModalOptions options;
    options.text = QString::number(m_entry.order);
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    auto asking = textFieldModal(Lang::get(QStringLiteral("des_number")), Lang::get(QStringLiteral("rank")), options);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (answer && *answer)
        setRankText(**answer);
}

QCoro::Task<> CatalogueEditorModel::iconFlow()
{
    auto picking = svgIconsPicker();
    const auto icon = co_await Lifetime::whileAlive(this, std::move(picking));
    if (icon && *icon)
        setIcon((*icon)->name, (*icon)->url);
}

void CatalogueEditorModel::save()
{
    if (busy() || !canSave())
        return;
    // The request works on copies, so edits made in the sheet while it is on its way change
    // neither what is sent nor the choice between create and update.
    const CatalogueEntry sent = m_entry;
    const CatalogueKind kind = m_kind;
    const QString masterId = m_masterId;
    RequestCall call = [sent, kind, masterId]() {
        // An empty id marks a record the service does not have yet, and masterId matters for that
        // case alone.
        return sent.id.isEmpty() ? sent.requestCreate(kind, masterId) : sent.requestUpdate(kind);
    };
    LoadingRequestOptions options;
    options.isBarrierDismissible = true;
    run(OverlaySend::send(std::move(call), options), [this, kind](const MyResult &reply) {
        // A refused save sets no result and does not finish, so the editor stays open with what
        // was entered.
        if (reply.status)
            takeSaved(kind, reply);
    });
}

void CatalogueEditorModel::remove()
{
    if (busy() || !hasId())
        return;
    Lifetime::deliver(removeEntry(), this, [](bool) {});
}

// Builds the answer from the service's reply instead of from m_entry, so a created record reaches
// the list with the id the reply gives it.
void CatalogueEditorModel::takeSaved(CatalogueKind kind, const MyResult &reply)
{
    QString why;
    std::optional<CatalogueEntry> saved;
    if (kind == CatalogueKind::groups) {
        const auto group = reply.hasData() ? dataToProductGroup(reply, &why) : std::optional<ProductGroup>();
        if (group)
            saved = CatalogueEntry::fromGroup(*group);
    } else {
        const auto category = reply.hasData() ? dataToProductCategory(reply, &why) : std::optional<ProductCategory>();
        if (category)
            saved = CatalogueEntry::fromCategory(*category);
    }
    if (!saved) {
        // Saved, but the reply does not say what: the editor stays, and the owner is told.
        if (why.isEmpty())
            why = QStringLiteral("no data");
        Lifetime::deliver(Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message), this, [](DialogAnswer) {});
        return;
    }
    // Stored before finished() is emitted, since the opener reads result() after the sheet has
    // answered.
    m_result = CatalogueEditorAnswer{false, *saved};
    emit finished(savedAnswer);
}

QCoro::Task<bool> CatalogueEditorModel::removeEntry()
{
    YesNoDialogOptions options;
    options.note = Lang::getDynamic(isGroups() ? QStringLiteral("any_delete_menu") : QStringLiteral("any_delete_category"),
                                    m_entry.name);
    options.yesBtnTitle = Lang::get(QStringLiteral("delete"));
    // The value is laid out as alpha, red, green, blue; fromRgba keeps the alpha of 0xDD, which
    // the plain QRgb constructor of QColor would ignore.
    options.yesBtnTitleColor = QColor::fromRgba(0xDDD10606u);
    const CatalogueEntry sent = m_entry;
    const CatalogueKind kind = m_kind;
    RequestCall call = [sent, kind]() { return sent.requestDelete(kind); };
    // Named first: no temporary lives across the co_await.
    auto asking = confirmAndSend(options, call);
    const std::optional<bool> deleted = co_await std::move(asking);
    // No answer and a false one are treated alike: nothing is recorded and the editor stays open.
    if (!deleted.value_or(false))
        co_return false;
    // The list looks at the deleted flag alone and removes its own record, so edits left unsaved
    // in this entry have no effect there.
    m_result = CatalogueEditorAnswer{true, m_entry};
    emit finished(deleteAnswer);
    co_return true;
}

// ---- opening ----

QCoro::Task<std::optional<CatalogueEditorAnswer>> catalogueEditorModal(CatalogueKind kind, CatalogueEntry entry,
                                                                       QString masterId)
{
    // The pointer lives in this coroutine's frame, so the model outlasts the sheet that works on
    // it and can still be asked for its result.
    CatalogueSheetHost::ModelPtr<CatalogueEditorModel> model(new CatalogueEditorModel(kind, std::move(entry), masterId));
    auto asking = CatalogueSheetHost::ask(CatalogueSheetFiles::editorSheet, model.get());
    co_await std::move(asking);
    // The sheet's answer string is not used: the result is set by an accepted save or deletion
    // alone, so a dismissed editor gives none.
    co_return model->result();
}

QCoro::Task<std::optional<CatalogueEditorAnswer>> productGroupDetailModal(ProductGroup group, QString masterId)
{
    auto asking = catalogueEditorModal(CatalogueKind::groups, CatalogueEntry::fromGroup(group), masterId);
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<CatalogueEditorAnswer>> productCategoryDetailModal(ProductCategory category, QString masterId)
{
    auto asking = catalogueEditorModal(CatalogueKind::categories, CatalogueEntry::fromCategory(category), masterId);
    co_return co_await std::move(asking);
}

namespace {

// Opens the sheet over a loaded list and gives the chosen record, "clear", or none.
QCoro::Task<std::optional<CatalogueEntry>> askOrderSheet(CatalogueKind kind, QString masterId, QString groupId,
                                                         QList<CatalogueEntry> entries, std::optional<QString> chosenId,
                                                         bool *clear)
{
    CatalogueSheetHost::ModelPtr<CatalogueOrderModel> model(new CatalogueOrderModel(kind, masterId, groupId));
    // Loads before the sheet opens, so its rows are there from the start. This already sends the
    // renumbered list, even if the sheet is then dismissed.
    model->load(std::move(entries), chosenId);
    auto asking = CatalogueSheetHost::ask(CatalogueSheetFiles::orderSheet, model.get());
    const QString answer = co_await std::move(asking);
    // An empty string means the sheet was closed without "choose"; the choice made by tapping is
    // then dropped.
    if (answer.isEmpty())
        co_return std::nullopt;
    if (answer == CatalogueOrderModel::clearAnswer) {
        *clear = true;
        co_return std::nullopt;
    }
    // Taken from the model and not from the loaded list, so it includes edits and the order given
    // while the sheet was open.
    co_return model->chosen();
}

QCoro::Task<> tellUnreadable(QString why)
{
    auto telling = Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
    co_await std::move(telling);
}

} // namespace

QCoro::Task<std::optional<GroupChoice>> productGroupsModal(QString masterId, std::optional<QString> groupId)
{
    auto loading = showLoadingWithRequest([masterId]() { return ProductGroup::requestItems(masterId); });
    const std::optional<MyResult> reply = co_await std::move(loading);
    if (!reply)
        co_return std::nullopt;
    QString why;
    const auto groups = dataToProductGroups(*reply, &why);
    if (!groups) {
        co_await tellUnreadable(why);
        co_return std::nullopt;
    }
    QList<CatalogueEntry> entries;
    for (const ProductGroup &g : *groups)
        entries.append(CatalogueEntry::fromGroup(g));
    // askOrderSheet() writes to this flag through a pointer; it stays valid because this coroutine
    // waits in its frame until the sheet is done.
    bool clear = false;
    auto asking = askOrderSheet(CatalogueKind::groups, masterId, QString(), entries, groupId, &clear);
    const auto chosen = co_await std::move(asking);
    // Tested before chosen, because a clear and a dismissal both come back as an empty optional.
    if (clear)
        co_return GroupChoice{true, {}};
    if (!chosen)
        co_return std::nullopt;
    co_return GroupChoice{false, chosen->toGroup()};
}

QCoro::Task<std::optional<CategoryChoice>> productCategoriesModal(QString masterId, std::optional<QString> groupId,
                                                                  std::optional<QString> categoryId)
{
    RequestCall load;
    // A missing group id is answered by a ready-made error in place of a request, so it takes the
    // same way through the overlay as a reply from the service.
    if (!groupId) {
        load = []() -> QCoro::Task<MyResult> { co_return MyResult::error(QStringLiteral("Group ID is required.")); };
    } else {
        const QString group = *groupId;
        load = [masterId, group]() { return ProductCategory::requestItems(masterId, group); };
    }
    auto loading = showLoadingWithRequest(load);
    const std::optional<MyResult> reply = co_await std::move(loading);
    if (!reply)
        co_return std::nullopt;
    QString why;
    const auto categories = dataToProductCategories(*reply, &why);
    if (!categories) {
        co_await tellUnreadable(why);
        co_return std::nullopt;
    }
    QList<CatalogueEntry> entries;
    for (const ProductCategory &c : *categories)
        entries.append(CatalogueEntry::fromCategory(c));
    bool clear = false;
    // The group id goes along so that a category added in the sheet is created in this group.
    auto asking = askOrderSheet(CatalogueKind::categories, masterId, groupId.value_or(QString()), entries, categoryId,
                                &clear);
    const auto chosen = co_await std::move(asking);
    if (clear)
        co_return CategoryChoice{true, {}};
    if (!chosen)
        co_return std::nullopt;
    co_return CategoryChoice{false, chosen->toCategory()};
}
