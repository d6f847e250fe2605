/*
 * Decides between the sign-in and the registration form, carries out either one, and hands over to
 * the home page. Registration ends in runSignIn, so both forms share one path: authenticate, store
 * the token pair, settle the restaurant, then openHome. Without a given restaurant, the employee's
 * own list is fetched and one is chosen in a dialog. The restaurant and hasMaster must be set
 * before start, because load reads them to pick the form.
 */
#include "inventoryPageModel.h"

#include "dialogs.h"
#include "inventoryControls.h"
#include "inventoryCore.h"
#include "inventoryRecords.h"
#include "inventoryScreens.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "member.h"

#include <QJsonObject>

void InventoryPageModel::setMaster(const Master &master)
{
    m_master = master;
    emit changed();
}

void InventoryPageModel::setHasMaster(bool value)
{
    m_hasMaster = value;
    emit changed();
}

QString InventoryPageModel::heading() const
{
    if (!m_hasMaster || m_master.name.isEmpty())
        return Lang::get(QStringLiteral("inventory_employee_sign_in"));
    return m_master.name;
}

QString InventoryPageModel::memberName() const
{
    return Member::getMember().name;
}

QString InventoryPageModel::memberPhone() const
{
    return Member::getMember().phone;
}

// Keeps the first eight ASCII digits and drops the rest: "12-34 5678 90" becomes "12345678".
QString InventoryPageModel::editPhone(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 8)
            digits.append(c);
    }
    return digits;
}

void InventoryPageModel::start()
{
    Lifetime::deliver(load(), this, [] {});
}

QCoro::Task<> InventoryPageModel::load()
{
    if (!m_hasMaster) {
        // With no restaurant there is nothing to register, so the page goes straight to the
        // sign-in form.
        m_hasInventory = true;
    } else {
        // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
        auto checking = whileBusy(IMaster::checkMaster(m_master.code));
        const auto checked = co_await std::move(checking);
        if (!checked)
            co_return;
        const MyResult &result = *checked;
        // A failed check keeps the previous value, which is false at first. In a successful reply,
        // a missing field also reads as false and leads to the registration form.
        if (result.status)
            m_hasInventory = result.data.toObject().value(QStringLiteral("hasInventory")).toBool();
    }
    emit changed();
}

void InventoryPageModel::signIn(const QString &phone, const QString &password)
{
    Lifetime::deliver(runSignIn(phone, password), this, [] {});
}

// Both texts are taken by value because they are needed after the caller's references may have
// ended.
QCoro::Task<> InventoryPageModel::runSignIn(QString phone, QString password)
{
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto signingIn = showLoadingWithRequest([phone, password] { return Inventory::Login::authenticate(phone, password); });
    const auto signedIn = co_await whileBusy(std::move(signingIn));
    // The outer level is whileBusy's result and the inner one the overlay's; both must hold a
    // value before the reply can be read.
    if (!signedIn || !signedIn->has_value())
        co_return;
    const auto pair = Inventory::Login::tokenPairOf(**signedIn);
    if (!pair)
        co_return;
    // Stored only once a pair was read from the reply, so a refused sign-in leaves the earlier
    // pair in place.
    Inventory::Core::setPair(pair->first, pair->second);
    emit changed();
    if (m_hasMaster) {
        openHome(m_master);
        co_return;
    }
    auto listing = whileBusy(IMaster::getDependentMasters());
    const auto listed = co_await std::move(listing);
    if (!listed || !listed->status)
        co_return;
    const auto masters = IMaster::fromJsonList(listed->data);
    if (!masters)
        co_return;
    if (masters->isEmpty()) {
        InfoDialogOptions options;
        options.title = Lang::get(QStringLiteral("inventory_no_master_title"));
        options.note = Lang::get(QStringLiteral("inventory_no_master_note"));
        co_await Dialogs::instance().showInfo(options);
        co_return;
    }
    QVariantList items;
    for (const IMaster &m : *masters)
        items.append(QVariantMap{{QStringLiteral("key"), m.oid}, {QStringLiteral("title"), m.name}});
    // The first restaurant is selected beforehand; its key is enough to identify the row.
    QVariantMap preselected;
    preselected.insert(QStringLiteral("key"), masters->first().oid);
    const QString title = Lang::get(QStringLiteral("inventory_choose_master"));
    const auto chosen = co_await Lifetime::whileAlive(this, chooseRadioButtonModal(items, preselected, title));
    // The inner level is empty when the dialog ended without a choice. The user is then signed in,
    // but the page stays.
    if (!chosen || !chosen->has_value())
        co_return;
    const QString key = (*chosen)->value(QStringLiteral("key")).toString();
    // The dialog returns only a row, so the record is found again by its oid, and the main
    // service's form of it is built from its code and name.
    for (const IMaster &m : *masters) {
        if (m.oid != key)
            continue;
        openHome(InventoryScreens::mainRecordOf(m.code, m.name));
        co_return;
    }
}

void InventoryPageModel::openHome(const Master &master)
{
    // hasMaster is true on both paths here, since a restaurant has been given or chosen by now.
    const QVariantMap arguments{{QStringLiteral("master"), QVariant::fromValue(master)},
                                {QStringLiteral("hasMaster"), true}};
    const auto opening = InventoryScreens::resolve(InventoryScreens::homePage, arguments);
    if (opening)
        emit replaceRequested(opening->page, opening->properties);
}

void InventoryPageModel::registerAdmin(const QString &password)
{
    Lifetime::deliver(runRegister(password), this, [] {});
}

QCoro::Task<> InventoryPageModel::runRegister(QString password)
{
    // The length counts UTF-16 units: seven are refused with a toast before any request is sent,
    // eight pass.
    if (password.size() < minimumPasswordLength) {
        showToast(Lang::get(QStringLiteral("inventory_password_too_short")));
        co_return;
    }
    IEmployee admin = IEmployee::fromMember(Member::getMember());
    admin.password = password;
    // Someone registered already counts as registered: the sign-in that follows tells whether
    // the password is theirs. Any other refusal shows in the overlay at once.
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto registering = showLoadingWithRequest([admin]() -> QCoro::Task<MyResult> {
        MyResult result = co_await IEmployee::createAdmin(admin);
        // The refusal is recognised by its exact text, so a change in the service's wording would
        // turn it back into an ordinary error.
        if (!result.status && result.message == alreadyRegistered)
            result.status = true;
        co_return result;
    });
    const auto registered = co_await whileBusy(std::move(registering));
    if (!registered || !registered->has_value())
        co_return;
    // Signs in with the phone the registration used; a member without one gives an empty text.
    co_await runSignIn(admin.phone.value_or(QString()), password);
}
