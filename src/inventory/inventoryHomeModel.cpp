/*
 * Runs the inventory's home menu: it loads the restaurant, employee and branches, filters a fixed
 * table of entries by them, and turns a tapped key into a page request, a dialog or a sign-out. A
 * load works on copies of the held fields, and applyLoaded writes them back and, after a complete
 * run, hands the restaurant and branches to InventoryProvider. A tap goes from openEntry to
 * runEntry, which looks the key up, passes the branch gate where the entry asks for it, and then
 * acts. The restaurant has to be set before start, because fetch copies it when the load begins.
 */
#include "inventoryHomeModel.h"

#include "appSettings.h"
#include "dialogs.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "inventoryScreens.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "profilePassword.h"
#include "request.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The request path is appended to this address without a separator, so whichever setting is used
// must end in a slash.
QString salesBase()
{
    const AppSettings &settings = AppSettings::instance();
    return settings.inventorySalesUrl.isEmpty() ? settings.baseUrl : settings.inventorySalesUrl;
}

// One row of the menu table. The pointers refer to string literals, so a row can be used for the
// whole run of the program.
struct Entry
{
    const char *key;
    const char *titleKey;
    const char *icon;
    // Shown only to an admin employee, and only while the main restaurant has an id.
    bool adminOnly;
    // runEntry stops before opening the entry when branchGate finds no branch.
    bool branchGate;
};

// The order of the rows is the order on screen. Each key is compared again in runEntry, so a new
// row also needs a case there; without one its tap does nothing.
const Entry allEntries[] = {
    {"branch", "inventory_branches", "location", true, false},
    {"employees", "inventory_employees", "person", true, false},
    {"products", "inventory_tech_cards", "receipt", false, false},
    {"materials", "inventory_materials", "folder", false, false},
    {"materialsSearch", "inventory_materials_search", "search", false, true},
    {"purchase", "inventory_purchase", "arrow-down", false, true},
    {"sale", "inventory_sale", "arrow-up", false, true},
    {"loss", "inventory_loss", "trash", false, true},
    {"balance", "inventory_balance", "chart", false, true},
    {"counts", "inventory_counts", "check-circle", false, true},
    {"salesIssue", "inventory_sales_issue", "swap", false, true},
    {"password", "password", "lock", false, false},
    {"logout", "logout", "logout", false, false},
};

// Returns a pointer into the static table, or null for an unknown key, which callers must check.
const Entry *entryOf(const QString &key)
{
    for (const Entry &e : allEntries) {
        if (key == QLatin1String(e.key))
            return &e;
    }
    return nullptr;
}
} // namespace

QCoro::Task<bool> InventoryPasswordAction::save(QString currentPassword, QString newPassword)
{
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto changing = showLoadingWithRequest(
        [currentPassword, newPassword] { return IEmployee::updatePassword(currentPassword, newPassword); });
    const auto changed = co_await std::move(changing);
    // A refused or failed change has no value, which keeps the sheet open.
    co_return changed.has_value();
}

// Both ids pass through inventoryQueryValue before they are joined. Tolerant mode lets QUrl repair
// small errors, such as a stray percent sign, instead of rejecting the address.
QUrl productsToInventoryUrl(const QString &masterId, const QString &branchId)
{
    return QUrl(salesBase() + QStringLiteral("invoice/products?masterId=") + inventoryQueryValue(masterId)
                    + QStringLiteral("&branchId=") + inventoryQueryValue(branchId),
                QUrl::TolerantMode);
}

QCoro::Task<MyResult> productsToInventory(QString masterId, QString branchId)
{
    HttpCall call;
    call.url = productsToInventoryUrl(masterId, branchId);
    call.verb = QByteArrayLiteral("POST");
    // Two services are involved: the bearer token is the main service's, the second header carries
    // the inventory's. Both are read when the call is built.
    call.headers = {{QByteArrayLiteral("Authorization"), (QStringLiteral("Bearer ") + Utils::state().userToken()).toUtf8()},
                    {QByteArrayLiteral("X-Second-Api-Token"), Inventory::Core::token().toUtf8()}};
    // The request issues stock, so it is marked to be sent once.
    call.sentOnce = true;
    call.maxReplyBytes = AppSettings::instance().maxReplyBytes;
    const HttpReply reply = co_await Connection::instance().sendPlain(std::move(call));
    if (reply.success()) {
        // Only status 200 has its body read. Any other status on a successful reply, for example
        // 204, becomes a serverStatus failure with the reply's reason phrase as its text.
        if (reply.status != 200) {
            co_return MyResult::failed({FailureKind::serverStatus, QString::fromUtf8(reply.reason)});
        }
        // Invalid JSON gives a null document, so it fails the object test below just as a JSON
        // array does.
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
        if (!doc.isObject())
            co_return MyResult::failed({FailureKind::unreadableReply, Lang::get(QStringLiteral("server_reply_unreadable"))});
        co_return MyResult::fromJson(doc.object());
    }
    // failureOf may have nothing to report; a default Failure then stands in, so the caller still
    // receives a failed result.
    co_return MyResult::failed(Connection::failureOf(reply).value_or(Failure{}));
}

// The signal also makes the page read entries again, since the admin rows depend on this
// restaurant's id.
void InventoryHomeModel::setMaster(const Master &master)
{
    m_master = master;
    emit changed();
}

void InventoryHomeModel::setHasMaster(bool value)
{
    m_hasMaster = value;
    emit changed();
}

QVariantList InventoryHomeModel::entries() const
{
    // The employee is empty until a load has delivered one, so the admin rows stay hidden at
    // first. Of the thirteen rows, an employee who is not an admin sees eleven: all but "branch"
    // and "employees".
    const bool admin = m_employee && m_employee->isAdmin() && !m_master.id.isEmpty();
    QVariantList out;
    for (const Entry &e : allEntries) {
        if (e.adminOnly && !admin)
            continue;
        const QString key = QLatin1String(e.key);
        out.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("title"), Lang::get(QLatin1String(e.titleKey))},
                               {QStringLiteral("icon"), QLatin1String(e.icon)},
                               {QStringLiteral("danger"), key == QLatin1String("logout")}});
    }
    return out;
}

void InventoryHomeModel::start()
{
    // Nothing is left to do at the end: applyLoaded has already stored the outcome and emitted
    // changed.
    Lifetime::deliver(fetch(), this, [] {});
}

void InventoryHomeModel::refresh()
{
    auto run = showLoadingWithRequest([this]() -> QCoro::Task<MyResult> {
        // The overlay awaits the load on this model's behalf: nothing is read once it is gone.
        co_await Lifetime::whileAlive(this, fetch());
        // The overlay needs a result, and this one is a success even when the load failed: load
        // errors reach the page through errorText, not through the overlay.
        co_return MyResult::success();
    });
    Lifetime::deliver(std::move(run), this, [](const std::optional<MyResult> &) {});
}

QCoro::Task<> InventoryHomeModel::fetch()
{
    // The old error is taken off the page at once, before the new load has an outcome.
    m_errorText.clear();
    emit changed();
    const Master master = m_master;
    // Starting from the held values means that a step that fails leaves the earlier restaurant,
    // employee or branches on screen instead of clearing them.
    Loaded held;
    held.iMaster = m_iMaster;
    held.employee = m_employee;
    held.branches = m_branches;
    // The loading lambda captures copies and calls a static function, so reading never touches the
    // model; only the second lambda, which applies the result, uses it.
    load([master, held] { return readAll(master, held); },
         [this](const Result<Loaded> &result) { applyLoaded(result); });
    // Asked for after load has been called, so that the wait covers the load just requested.
    QCoro::Task<bool> shown = untilLoaded();
    co_await std::move(shown);
}

// Runs the steps in a fixed order, because the employee and branch requests need the restaurant's
// oid from getMaster. From getMaster on, a failed step records its text and the next one still
// runs, so a later failure replaces an earlier text. The parameters are taken by value so that
// they live in the coroutine's frame across the awaits.
QCoro::Task<Result<InventoryHomeModel::Loaded>> InventoryHomeModel::readAll(Master master, Loaded held)
{
    Loaded read = std::move(held);
    const IMaster unregistered = IMaster::fromMaster(master);
    const QString code = master.code;

    QCoro::Task<MyResult> checking = IMaster::checkMaster(code);
    const MyResult checked = co_await std::move(checking);
    // Only an explicit false registers the restaurant. A failed check, a reply that is no object
    // or a missing hasInventory field counts as registered, and the load goes on to getMaster.
    if (checked.status && checked.data.isObject()
        && !checked.data.toObject().value(QStringLiteral("hasInventory")).toBool(true)) {
        QCoro::Task<MyResult> creating = IMaster::createMaster(unregistered);
        const MyResult created = co_await std::move(creating);
        // Returning here leaves complete false, so applyLoaded shows the text but does not touch
        // InventoryProvider.
        if (!created.status) {
            // The restaurant is not in the inventory: nothing below can load; say why now.
            read.failure = created.message && !created.message->isEmpty() ? *created.message
                                                                          : Lang::get(QStringLiteral("error_occurred"));
            co_return read;
        }
    }

    // The callbacks run while this frame awaits their request.
    const auto fail = [&read](const QString &why) { read.failure = why; };
    QCoro::Task<> gettingMaster = noReturnRequest(
        [code] { return IMaster::getMaster(code); },
        [&read](const MyResult &result) {
            // The restaurant comes as a list and the first element is taken. An empty list, or an
            // element that cannot be read, gives the "no inventory master" text and keeps the held
            // restaurant.
            const QJsonArray list = result.data.toArray();
            const auto master = list.isEmpty() ? std::nullopt : IMaster::fromJson(list.first().toObject());
            if (master)
                read.iMaster = master;
            else
                read.failure = Lang::get(QStringLiteral("inventory_no_inventory_master"));
        },
        fail);
    co_await std::move(gettingMaster);
    // After a failed getMaster this is the oid of the restaurant held from an earlier load. With
    // none held, the two requests below are sent with the text "null" as the id.
    const std::optional<QString> masterId = read.iMaster ? std::optional<QString>(read.iMaster->oid) : std::nullopt;
    QCoro::Task<> gettingEmployee = noReturnRequest(
        [masterId] { return IEmployee::getEmployee(masterId.value_or(QStringLiteral("null"))); },
        [&read](const MyResult &result) {
            const auto employee = IEmployee::fromJson(result.data.toObject());
            if (employee)
                read.employee = employee;
            else
                read.failure = Lang::get(QStringLiteral("server_reply_unreadable"));
        },
        fail);
    co_await std::move(gettingEmployee);
    QCoro::Task<> gettingBranches = fetchBranches(
        masterId.value_or(QStringLiteral("null")), [&read](const QList<IBranch> &branches) { read.branches = branches; },
        fail);
    co_await std::move(gettingBranches);
    // Says that the run reached its end, not that each step succeeded: failure may hold a text at
    // the same time.
    read.complete = true;
    co_return read;
}

void InventoryHomeModel::applyLoaded(const Result<Loaded> &result)
{
    // A result without a value leaves the fields as they were; changed is emitted either way.
    if (result) {
        const Loaded &read = result.value();
        m_iMaster = read.iMaster;
        m_employee = read.employee;
        m_branches = read.branches;
        m_errorText = read.failure;
        if (read.complete) {
            InventoryProvider *provider = InventoryProvider::instance();
            provider->setMaster(m_iMaster);
            provider->setIBranches(m_branches);
            // An employee who is not an admin cannot open the branch screen to add a branch, so an
            // empty list is reported as an error and replaces any text from the steps. An admin
            // gets no such message.
            if ((!m_employee || !m_employee->isAdmin()) && m_branches.isEmpty())
                m_errorText = Lang::get(QStringLiteral("inventory_no_branch_for_you"));
        }
    }
    emit changed();
}

void InventoryHomeModel::openEntry(const QString &key)
{
    Lifetime::deliver(runEntry(key), this, [] {});
}

// Gives an empty map, not a map of empty texts, until a restaurant has been loaded.
QVariantMap InventoryHomeModel::iMasterMap() const
{
    if (!m_iMaster)
        return {};
    return {{QStringLiteral("oid"), m_iMaster->oid}, {QStringLiteral("name"), m_iMaster->name},
            {QStringLiteral("code"), m_iMaster->code}};
}

void InventoryHomeModel::push(const QString &route, QVariantMap properties)
{
    // Each page is handed the restaurant in the form it declares; the balances and counts read
    // the provider's.
    const QString masterId = m_iMaster ? m_iMaster->oid : QString();
    if (route == InventoryScreens::branchPage || route == InventoryScreens::employeesPage
        || route == InventoryScreens::productsPage || route == InventoryScreens::invoicesPage) {
        // insert replaces an existing value, so these two keys override whatever the caller passed
        // under them.
        properties.insert(QStringLiteral("iMaster"), iMasterMap());
        properties.insert(QStringLiteral("masterId"), masterId);
    } else if (route == InventoryScreens::materialsPage) {
        properties.insert(QStringLiteral("masterId"), masterId);
    }
    // A route that does not resolve emits nothing, and the menu stays where it is.
    const auto opening = InventoryScreens::resolve(route, properties);
    if (opening)
        emit pushRequested(opening->page, opening->properties);
}

QCoro::Task<bool> InventoryHomeModel::branchGate()
{
    // The provider's list: the branch screen hands it the branches it brings in.
    InventoryProvider *provider = InventoryProvider::instance();
    if (provider->iBranches().isEmpty()) {
        InfoDialogOptions options;
        options.title = Lang::get(QStringLiteral("inventory_no_branch_title"));
        options.note = Lang::get(QStringLiteral("inventory_no_branch_note"));
        co_await Dialogs::instance().showInfo(options);
        co_return false;
    }
    // Gated screens and the sales issue read the provider's branch, so it is settled before the
    // entry opens.
    provider->setDefaultBranch();
    co_return true;
}

// The key is a copy, because the coroutine can outlive the text that openEntry was given by
// reference.
QCoro::Task<> InventoryHomeModel::runEntry(QString key)
{
    const Entry *entry = entryOf(key);
    if (!entry)
        co_return;
    if (entry->branchGate) {
        // Two levels are tested: the outer value is missing when the model went away during the
        // dialog, and the inner one is false when there is no branch. Members may be read only
        // after this test.
        const auto open = co_await Lifetime::whileAlive(this, branchGate());
        if (!open || !*open)
            co_return;
    }
    const QVariant master = QVariant::fromValue(m_master);
    if (key == QLatin1String("branch"))
        push(InventoryScreens::branchPage, {{QStringLiteral("master"), master}});
    else if (key == QLatin1String("employees"))
        push(InventoryScreens::employeesPage, {});
    else if (key == QLatin1String("products"))
        push(InventoryScreens::productsPage, {{QStringLiteral("master"), master}});
    else if (key == QLatin1String("materials"))
        push(InventoryScreens::materialsPage, {{QStringLiteral("isSearch"), false}});
    else if (key == QLatin1String("materialsSearch"))
        push(InventoryScreens::materialsPage, {{QStringLiteral("isSearch"), true}});
    else if (key == QLatin1String("purchase"))
        push(InventoryScreens::invoicesPage, {{QStringLiteral("kind"), static_cast<int>(InvoiceType::purchase)}});
    else if (key == QLatin1String("sale"))
        push(InventoryScreens::invoicesPage, {{QStringLiteral("kind"), static_cast<int>(InvoiceType::sale)}});
    else if (key == QLatin1String("loss"))
        push(InventoryScreens::invoicesPage, {{QStringLiteral("kind"), static_cast<int>(InvoiceType::loss)}});
    else if (key == QLatin1String("balance"))
        push(InventoryScreens::balancePage, {{QStringLiteral("countMode"), false}});
    else if (key == QLatin1String("counts"))
        push(InventoryScreens::inventoriesPage, {});
    else if (key == QLatin1String("salesIssue"))
        co_await salesIssue();
    else if (key == QLatin1String("password"))
        co_await changePassword();
    else if (key == QLatin1String("logout"))
        signOut();
}

QCoro::Task<> InventoryHomeModel::salesIssue()
{
    // Copied so that the lambda, which runs after the user's answer, does not need the model.
    const QString masterId = m_master.id;
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto asking = askYesNo(
        [masterId]() -> QCoro::Task<> {
            // The branch chosen for the stock screens (the gate chose one when none was).
            const QString branchId = InventoryProvider::instance()->branchOid();
            auto issuing = showLoadingWithRequest([masterId, branchId] { return productsToInventory(masterId, branchId); });
            const auto issued = co_await std::move(issuing);
            // Without a value the issue did not succeed, so the success dialog is skipped.
            if (!issued)
                co_return;
            InfoDialogOptions options;
            options.title = Lang::get(QStringLiteral("inventory_success"));
            co_await Dialogs::instance().showInfo(options);
        },
        Lang::get(QStringLiteral("inventory_sales_issue_question")));
    co_await std::move(asking);
}

QCoro::Task<> InventoryHomeModel::changePassword()
{
    // The action has no parent, so this coroutine owns it. It must exist as long as the sheet can
    // call save, and is therefore deleted only after the sheet's task has ended.
    auto *action = new InventoryPasswordAction(nullptr);
    co_await profilePasswordModal(action);
    delete action;
}

void InventoryHomeModel::signOut()
{
    // The provider is shared with the other inventory screens, so it is reset before the page is
    // asked to close.
    InventoryProvider::instance()->reset();
    emit closeRequested();
}
