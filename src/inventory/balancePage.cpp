/*
 * Runs one page in three states: the stock balance of a branch, a new count typed over that
 * balance, and a saved count. The shown data is the record and its lines, which show() replaces
 * together, and a record with an oid is what makes the page a saved count. The setters for mode
 * and data come first, since start() uses what they left and loads the balance of the provider's
 * branch only when they left nothing. Loading, changing branch, saving and closing are coroutines
 * that may outlive the page, so their results are taken through lifetime-guarded waits or
 * callbacks.
 */
#include "balancePage.h"

#include "dialogs.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <memory>

namespace {
QString langText(const char *key)
{
    return Lang::get(QString::fromUtf8(key));
}

// Runs the call and keeps its envelope, so that a failure's message is known even when the
// loading overlay took it.
QCoro::Task<MyResult> keeping(QCoro::Task<MyResult> call, std::shared_ptr<std::optional<MyResult>> kept)
{
    // The copy is made before the result goes on, so the caller can read the kept envelope as soon
    // as its own wait ends.
    MyResult result = co_await std::move(call);
    *kept = result;
    co_return result;
}
} // namespace

BalancePageModel::BalancePageModel(QObject *parent)
    : ViewModel(parent)
{
    // emptyText() depends on busy() and subTitle() on the provider's branch, so a change of either
    // is passed on as a change of this page.
    connect(this, &ViewModel::busyChanged, this, &BalancePageModel::changed);
    connect(InventoryProvider::instance(), &InventoryProvider::changed, this, &BalancePageModel::changed);
}

void BalancePageModel::setCountMode(bool on)
{
    if (m_countMode == on)
        return;
    m_countMode = on;
    emit changed();
}

// Only stores the data: startTask() parses it, and prefers it to a record that is already set.
void BalancePageModel::setCountData(const QVariantMap &count)
{
    m_countData = count;
    emit changed();
}

// Stored count data is dropped because startTask() would otherwise read it over this record. With
// the record in place, start() loads nothing and only takes over its note.
void BalancePageModel::setCount(IInventory count)
{
    m_countData.clear();
    show(std::move(count));
    emit changed();
}

// The oid is looked at before the count mode, so a stored count is a saved count whatever the mode
// says.
BalancePageModel::State BalancePageModel::state() const
{
    if (m_record && m_record->oid)
        return State::savedCount;
    return m_countMode ? State::newCount : State::balance;
}

QString BalancePageModel::title() const
{
    return m_countMode || (m_record && m_record->oid) ? langText("stock_count") : langText("stock_balance");
}

QString BalancePageModel::subTitle() const
{
    return InventoryProvider::instance()->branchName();
}

// The text is kept in m_note in every state, and saveTask() sends it from there; the record
// follows only while the note may be edited.
void BalancePageModel::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    if (m_record && noteEditable())
        m_record->note = note;
    emit noteChanged();
}

// The empty text is a claim about the branch, so it appears only when a record is there, has no
// lines, and neither a running task nor a load error could explain the bare list.
QString BalancePageModel::emptyText() const
{
    if (busy() || !m_loadError.isEmpty() || !m_record || m_lines.rowCount() > 0)
        return QString();
    return langText("stock_balance_empty");
}

QString BalancePageModel::masterOid() const
{
    const auto &master = InventoryProvider::instance()->master();
    return master ? master->oid : QString();
}

// The order matters: the branch is settled first because the lines are reset with it, and the
// record is moved last because its branch and items are read before. A record without a branch
// keeps the current one, and one without items gives an empty list.
void BalancePageModel::show(IInventory record)
{
    m_markUncounted = false;
    m_branchOid = record.branchId ? record.branchId : m_branchOid;
    m_lines.reset(record.items.value_or(QList<IInventoryItem>{}), m_branchOid.value_or(QString()));
    m_record = std::move(record);
}

void BalancePageModel::start()
{
    Lifetime::deliver(startTask(), this, [] {});
}

QCoro::Task<> BalancePageModel::startTask()
{
    emit changed();
    if (!m_countData.isEmpty()) {
        QString why;
        auto count = IInventory::fromJson(QJsonObject::fromVariantMap(m_countData), &why);
        if (count) {
            show(std::move(*count));
        } else {
            qWarning().noquote() << "the stock count cannot be read:" << why;
            m_loadError = langText("server_reply_unreadable");
        }
    } else if (!m_record) {
        const auto &branch = InventoryProvider::instance()->branch();
        m_branchOid = branch ? branch->oid : std::nullopt;
        QCoro::Task<bool> loading = loadBalance(m_branchOid, false);
        // An empty result means the page is gone, so no member may be touched after it. A failed
        // load is a false inside the result and goes on, leaving an empty note when there is no
        // record.
        const auto loaded = co_await Lifetime::whileAlive(this, std::move(loading));
        if (!loaded)
            co_return;
    }
    m_note = m_record ? m_record->note.value_or(QString()) : QString();
    emit noteChanged();
    emit changed();
}

QCoro::Task<bool> BalancePageModel::loadBalance(std::optional<QString> branchId, bool showLoading)
{
    m_loadError.clear();
    emit changed();
    const QString master = masterOid();
    // Shared with the callback, which fills it in when the reply comes; it stays false unless this
    // call's own reply was applied.
    auto loaded = std::make_shared<bool>(false);
    load([master, branchId, showLoading] { return balanceOf(master, branchId, showLoading); },
         [this, branchId, loaded](const MyResult &result) {
             *loaded = applyBalance(result, branchId);
             emit changed();
         });
    // Done once the newest choice's balance is shown.
    QCoro::Task<bool> shown = untilLoaded();
    if (!co_await std::move(shown))
        co_return false;
    co_return *loaded;
}

QCoro::Task<MyResult> BalancePageModel::balanceOf(QString master, std::optional<QString> branchId, bool showLoading)
{
    auto kept = std::make_shared<std::optional<MyResult>>();
    LoadingRequestOptions options;
    options.showLoading = showLoading;
    QCoro::Task<std::optional<MyResult>> asking = showLoadingWithRequest(
        [master, branchId, kept] { return keeping(IInventory::getInventory(master, branchId), kept); }, options);
    // The result of the overlay is ignored, as the reply is read from the kept copy. If the call
    // left none, the answer is a connection failure with an empty message, for which
    // applyBalance() uses the general error text.
    co_await std::move(asking);
    co_return kept->value_or(MyResult::failed({FailureKind::noConnection, QString()}));
}

// On failure only the load error changes; the record, lines and branch shown before stay.
bool BalancePageModel::applyBalance(const MyResult &result, const std::optional<QString> &branchId)
{
    if (!result.status) {
        m_loadError = result.message && !result.message->isEmpty() ? *result.message : langText("error_occurred");
        return false;
    }
    QString why;
    auto record = IInventory::fromJson(result.data.toObject(), &why);
    // toObject() turns any other JSON value, such as an array, into an empty object, so the type
    // is checked separately.
    if (!result.data.isObject() || !record) {
        qWarning().noquote() << "the balance cannot be read:" << (why.isEmpty() ? QStringLiteral("not an object") : why);
        m_loadError = langText("server_reply_unreadable");
        return false;
    }
    // Set before show(), which falls back on this branch when the record names none.
    m_branchOid = branchId;
    show(std::move(*record));
    return true;
}

void BalancePageModel::chooseBranch(const QString &oid)
{
    Lifetime::deliver(changeBranch(oid), this, [] {});
}

QCoro::Task<> BalancePageModel::changeBranch(QString oid)
{
    // A saved count has no branch to change; a save or a close under way keeps its branch. A
    // choice made while a balance loads is loaded after it (the newest choice wins).
    if (state() == State::savedCount || (busy() && !loading()))
        co_return;
    InventoryProvider *provider = InventoryProvider::instance();
    // Choosing the shown branch again does nothing, but after a first load that failed there is no
    // record, so the same choice tries again.
    if (m_branchOid == oid && m_record && !loading())
        co_return;
    if (state() == State::newCount && m_lines.anyCounted()) {
        QCoro::Task<DialogAnswer> asking = Dialogs::instance().showYesNoDialog(langText("stock_count_discard"));
        const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
        // "no" keeps the count and the branch it was made for (still the chosen one).
        if (!answer || *answer != DialogAnswer::yes)
            co_return;
    }
    // Taken: the branch becomes the chosen one as its balance is asked for.
    if (provider->branchOid() != oid && !provider->chooseBranch(oid))
        co_return;
    QCoro::Task<bool> loading = loadBalance(oid, true);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

void BalancePageModel::save()
{
    Lifetime::deliver(saveTask(), this, [] {});
}

QCoro::Task<> BalancePageModel::saveTask()
{
    if (!canSave())
        co_return;
    const int uncounted = m_lines.uncounted();
    if (uncounted > 0) {
        QCoro::Task<DialogAnswer> asking =
            Dialogs::instance().showYesNoDialog(langText("stock_count_uncounted").arg(uncounted));
        const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
        if (!answer)
            co_return;
        // With 3 uncounted lines the question names 3: yes sends the count with them as they are,
        // any other answer sends nothing and sets the mark for uncounted lines, which the next
        // show() clears.
        if (*answer != DialogAnswer::yes) {
            m_markUncounted = true;
            emit changed();
            co_return;
        }
    }
    // A copy is filled and sent, so the page's own record stays unchanged until the reply is
    // accepted.
    IInventory count = *m_record;
    count.items = m_lines.lines();
    count.note = m_note;
    const QString master = masterOid();
    const auto &branch = InventoryProvider::instance()->branch();
    const std::optional<QString> branchId = branch ? branch->oid : std::nullopt;
    // The save under the overlay, which tells a failure (the count then stays as typed); busy
    // meanwhile, so it is sent once.
    QCoro::Task<bool> sending = untilSent(
        listRequest([count, master, branchId] { return IInventory::createInventory(count, master, branchId); }, true),
        [this](const MyResult &result) {
            if (result.status)
                showSaved(result);
        });
    co_await std::move(sending);
}

// The reply must carry an oid, since that is what moves the page to the saved state. Without a
// readable one the record and count mode stay as they were and a dialog tells it.
void BalancePageModel::showSaved(const MyResult &result)
{
    QString why;
    auto saved = IInventory::fromJson(result.data.toObject(), &why);
    if (!result.data.isObject() || !saved || !saved->oid) {
        qWarning().noquote() << "the saved count cannot be read:" << why;
        Lifetime::deliver(Dialogs::instance().showInfoDialog(langText("server_reply_unreadable")), this,
                          [](DialogAnswer) {});
        return;
    }
    m_countMode = false;
    show(std::move(*saved));
    emit changed();
    // The count history behind this page shows the new count.
    InventoryProvider::instance()->tellCountStored();
}

void BalancePageModel::close()
{
    Lifetime::deliver(closeTask(), this, [] {});
}

QCoro::Task<> BalancePageModel::closeTask()
{
    if (!showClose() || busy())
        co_return;
    // Copied out before the request, which then needs nothing from the page while it runs.
    const QString oid = *m_record->oid;
    const QString master = masterOid();
    QCoro::Task<bool> sending =
        untilSent(listRequest([oid, master] { return IInventory::endInventory(oid, master); }, true),
                  [this](const MyResult &result) {
                      // The record is looked at again because the reply arrives later. It is
                      // marked closed in place, without loading the count anew.
                      if (result.status && m_record) {
                          m_record->isClosed = true;
                          emit changed();
                          // The history's row of this count opens it closed from now on.
                          InventoryProvider::instance()->tellCountStored();
                      }
                  });
    co_await std::move(sending);
}
