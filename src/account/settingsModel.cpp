/*
 * Backs the settings screen: it works out which rows show and carries out what they start. The
 * getters read the shared app state, member and device objects afresh, and the constructor relays
 * their signals as changed, so little is stored here beyond the page parameters, the menu
 * orientation and the last sales rows. Simple taps open another screen directly, while longer ones
 * start a coroutine that asks for a PIN or a confirmation first and acts only on a positive
 * answer. Static steps such as settlement and detachRoles take their input as values and return
 * one envelope.
 */
#include "settingsModel.h"

#include "accountScreens.h"
#include "appState.h"
#include "choiceSheets.h"
#include "dataProvider.h"
#include "datePickers.h"
#include "device.h"
#include "deviceHub.h"
#include "dialogs.h"
#include "folders.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "localService.h"
#include "member.h"
#include "navigator.h"
#include "reportConverters.h"
#include "reportQuery.h"
#include "roleSheet.h"
#include "salesWorkbook.h"
#include "utils.h"

#include <QColor>
#include <vector>

namespace {
QString langText(const char *key)
{
    return Lang::get(QString::fromLatin1(key));
}
} // namespace

SettingsModel::SettingsModel(QObject *parent)
    : ViewModel(parent)
    , m_vertical(Device::isVertical())
{
    // All of these sources feed one signal, so any of them makes QML read every property notified
    // by changed again. The orientation and the sales rows have no source here; the code that
    // alters them emits changed itself.
    AppState &state = Utils::state();
    connect(&state, &AppState::appModeChanged, this, &SettingsModel::changed);
    connect(&state, &AppState::userTokenChanged, this, &SettingsModel::changed);
    connect(&state, &AppState::langCodeChanged, this, &SettingsModel::changed);
    connect(DataProvider::instance(), &DataProvider::memberChanged, this, &SettingsModel::changed);
    connect(DeviceHub::instance(), &DeviceHub::changed, this, &SettingsModel::changed);
}

void SettingsModel::setShowBackButton(bool value)
{
    // An equal value ends here, so a QML binding that writes the same value back causes no further
    // notification.
    if (value == m_showBackButton)
        return;
    m_showBackButton = value;
    emit paramsChanged();
}

void SettingsModel::setBranchId(const QString &value)
{
    if (value == m_branchId)
        return;
    m_branchId = value;
    emit paramsChanged();
}

QString SettingsModel::title() const
{
    return (kioskMode() ? langText("settings") : langText("user")).toUpper();
}

bool SettingsModel::signedIn() const
{
    return !Utils::state().userToken().isEmpty();
}

QString SettingsModel::memberTitleOf(const QString &name, const QString &phone)
{
    // With an empty name and the phone "12345678" this gives "(+976) 12345678".
    return name.isEmpty() ? phonePrefix + phone : name;
}

QString SettingsModel::memberTitle() const
{
    const Member &member = DataProvider::instance()->member();
    return memberTitleOf(member.name, member.phone);
}

QString SettingsModel::memberImage() const
{
    return DataProvider::instance()->member().imageUrl;
}

QStringList SettingsModel::rowsFor(AppMode mode, bool signedIn, bool hasMaster)
{
    const bool user = mode == AppMode::user;
    const bool kiosk = mode == AppMode::kiosk;
    // The order of the appends is the order on the screen. A signed-in user without a restaurant
    // gets memberCard, orderHistory, wallet, vat, language, darkMode, help, createRestaurant,
    // logout and footer; a signed-out kiosk gets login, language, orientation, detach and footer.
    QStringList out;
    if (signedIn)
        out << memberCardRow;
    else
        out << loginRow;
    if (signedIn)
        out << orderHistoryRow;
    if (signedIn && user)
        out << walletRow << vatRow;
    out << languageRow;
    if (!kiosk)
        out << darkModeRow;
    if (kiosk)
        out << orientationRow << detachRow;
    if (!kiosk)
        out << helpRow;
    // hasMaster counts only in user mode; a signed-in manager, for example, is not offered a new
    // restaurant even without one.
    if (signedIn && !hasMaster && user)
        out << createRestaurantRow;
    if (signedIn)
        out << logoutRow;
    out << footerRow;
    return out;
}

bool SettingsModel::isStaffMode(AppMode mode)
{
    // There is no default label, so a compiler can warn when a new mode is added without a
    // decision here. The return after the switch covers values outside the enum.
    switch (mode) {
    case AppMode::manager:
    case AppMode::chef:
    case AppMode::kiosk:
    case AppMode::waiter: return true;
    case AppMode::user:
    case AppMode::business: return false;
    }
    return false;
}

QStringList SettingsModel::rows() const
{
    return rowsFor(Utils::state().appMode(), signedIn(), DataProvider::instance()->member().hasMaster);
}

bool SettingsModel::userMode() const
{
    return Utils::state().appMode() == AppMode::user;
}

bool SettingsModel::kioskMode() const
{
    return Utils::state().appMode() == AppMode::kiosk;
}

bool SettingsModel::staffEntries() const
{
    return isStaffMode(Utils::state().appMode());
}

QString SettingsModel::languageCode() const
{
    return Utils::state().langCode().toUpper();
}

QString SettingsModel::orientationTitle() const
{
    return (m_vertical ? QStringLiteral("Босоо") : QStringLiteral("Хэвтээ")) + QStringLiteral(" меню");
}

// ---- rows ----

void SettingsModel::back()
{
    emit closeRequested(QStringLiteral("refresh"));
}

void SettingsModel::openProfile()
{
    if (signedIn())
        AccountScreens::instance()->openProfile();
}

void SettingsModel::openLogin()
{
    AccountScreens::instance()->openLogin();
}

void SettingsModel::openOrderHistory()
{
    Navigator::instance().open(Routes::managerMemberSales, {});
}

void SettingsModel::openWallet()
{
    AccountScreens::instance()->openWallet();
}

void SettingsModel::openVat()
{
    AccountScreens::instance()->openVatSettings();
}

void SettingsModel::openTerms()
{
    AccountScreens::instance()->openTerms();
}

void SettingsModel::openSupport()
{
    AccountScreens::instance()->openSupport();
}

void SettingsModel::openContact()
{
    AccountScreens::instance()->openContact();
}

void SettingsModel::openLanguage()
{
    // The model is passed as a parameter, not captured: parameters are kept in the coroutine's
    // frame, whereas captures would vanish with the temporary lambda at the end of this statement.
    [](SettingsModel *self) -> QCoro::Task<> {
        auto sheet = languageModal();
        const bool alive = co_await Lifetime::whileAlive(self, std::move(sheet));
        // The signal goes out whenever the sheet is done and the model still exists, whether or
        // not another language was picked.
        if (alive)
            emit self->changed();
    }(this);
}

void SettingsModel::createRestaurant()
{
    if (signedIn())
        AccountScreens::instance()->openRestaurantCreate();
    else
        AccountScreens::instance()->openLogin();
}

void SettingsModel::toggleTheme()
{
    AccountScreens::instance()->requestThemeToggle();
}

void SettingsModel::toggleVertical()
{
    // The model works on its own copy of the orientation, taken in the constructor, so the flipped
    // value must be handed to Device as well to be kept.
    m_vertical = !m_vertical;
    Device::saveVertical(m_vertical);
    emit changed();
}

void SettingsModel::openInventory()
{
    // The long press can arrive in any mode, so the mode and the sign-in are tested here and not
    // left to the screen.
    if (!staffEntries() || !signedIn())
        return;
    // The inventory of the member's own restaurant, handed over as the restaurant screen does;
    // without one the inventory offers the restaurants of whoever signs in to it.
    QVariantMap arguments;
    DataProvider *data = DataProvider::instance();
    if (data->isMyMaster())
        arguments.insert(QStringLiteral("master"), QVariant::fromValue(data->defaultMaster()));
    Navigator::instance().open(Routes::inventoryPage, arguments);
}

void SettingsModel::openPrinterPage()
{
    if (staffEntries())
        Navigator::instance().open(Routes::androidPrinter, {});
}

void SettingsModel::openIcons()
{
    Navigator::instance().open(AccountScreens::iconsCatalogRoute, {});
}

void SettingsModel::logout()
{
    Lifetime::deliver(logoutTask(), this, [] {});
}

void SettingsModel::detach()
{
    Lifetime::deliver(detachTask(), this, [] {});
}

void SettingsModel::switchMode()
{
    Lifetime::deliver(switchModeTask(), this, [] {});
}

void SettingsModel::settle()
{
    Lifetime::deliver(settleTask(), this, [] {});
}

void SettingsModel::downloadReport()
{
    Lifetime::deliver(downloadTask(), this, [] {});
}

// ---- flows ----

QCoro::Task<bool> SettingsModel::passRolePin()
{
    DeviceHub *hub = DeviceHub::instance();
    // No roles means there is no PIN to ask for, so the callers go straight on.
    if (hub->branchMembers().isEmpty())
        co_return true;
    const BranchMember role = hub->currentDeviceMember();
    // A role without a usable PIN is refused before any dialog; the calling flow then ends without
    // a message.
    if (role.keyUnreadable || role.pin.isEmpty())
        co_return false;
    auto asking = showPinDialog(role.pin);
    const bool passed = co_await std::move(asking);
    co_return passed;
}

QCoro::Task<> SettingsModel::logoutTask()
{
    if (!signedIn())
        co_return;
    YesNoDialogOptions options;
    options.note = langText("answer_logout");
    options.noBtnTitle = langText("cancel");
    options.yesBtnTitle = langText("logout");
    options.yesBtnTitleColor = QColor::fromRgba(dangerColor);
    auto asking = Dialogs::instance().showYesNo(options);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    // An empty answer and any answer other than yes both leave the member signed in.
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    // The inventory sign-out is requested before the member's logout starts. Nothing after the
    // dialog touches the model's own members.
    AccountScreens::instance()->requestInventorySignOut();
    auto out = Member::logout();
    co_await std::move(out);
}

QCoro::Task<MyResult> SettingsModel::detachRoles(QList<BranchMember> roles)
{
    // The tasks are collected first and awaited in a second loop, so one slow reply does not hold
    // back the sending of the others. roles is this coroutine's own copy and stays in place until
    // the last reply is in.
    std::vector<QCoro::Task<MyResult>> updates;
    updates.reserve(size_t(roles.size()));
    for (BranchMember &role : roles) {
        // Only the copy is emptied; the list that DeviceHub returned to the caller keeps its
        // device ids.
        role.deviceId.clear();
        updates.push_back(role.requestUpdate(QStringLiteral("deviceId")));
    }
    int failures = 0;
    QString firstFailure;
    for (auto &update : updates) {
        const MyResult result = co_await std::move(update);
        if (!result.status) {
            // Replies are read in list order, so this is the first failing role in the list, not
            // the first to answer. If roles 2 and 3 of 3 fail, failures ends at 2 and the text
            // carries the message of role 2.
            if (failures == 0)
                firstFailure = result.messageWS();
            ++failures;
        }
    }
    if (failures == 0)
        co_return MyResult::success();
    QString text = langText("detach_failed");
    if (!firstFailure.isEmpty())
        text += QStringLiteral("\n") + firstFailure;
    co_return MyResult::error(text);
}

QCoro::Task<> SettingsModel::detachTask()
{
    if (!signedIn())
        co_return;
    YesNoDialogOptions options;
    options.title = detachWarning;
    options.note = detachNote;
    options.noBtnTitle = langText("cancel");
    options.yesBtnTitle = detachYes;
    options.yesBtnTitleColor = QColor::fromRgba(dangerColor);
    auto asking = Dialogs::instance().showYesNo(options);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    // The roles are read after the confirmation, and the request lambda holds its own copy of
    // them.
    const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
    auto detaching = showLoadingWithRequest([roles]() { return detachRoles(roles); });
    const auto detached = co_await std::move(detaching);
    // A failed update is told by the overlay; the device stays signed in.
    if (!detached)
        co_return;
    // Signing out comes after the roles are detached, since an update that failed must leave the
    // member signed in to try again. The home shell is requested last, when the logout has
    // finished.
    AccountScreens::instance()->requestInventorySignOut();
    auto out = Member::logout();
    co_await std::move(out);
    AccountScreens::instance()->requestHomeShell();
}

QCoro::Task<> SettingsModel::switchModeTask()
{
    auto gate = passRolePin();
    const auto passed = co_await Lifetime::whileAlive(this, std::move(gate));
    if (!passed || !*passed)
        co_return;
    DeviceHub *hub = DeviceHub::instance();
    // The roles are loaded again before the choice, so the branch below does not depend on a list
    // from before the PIN was typed.
    auto reload = hub->reqMembers();
    co_await std::move(reload);
    // Without roles there is nobody to choose from, so the device goes directly to kiosk mode;
    // otherwise the sheet of roles opens.
    if (hub->branchMembers().isEmpty()) {
        auto switching = hub->switchAppMode(AppMode::kiosk);
        co_await std::move(switching);
        co_return;
    }
    auto sheet = deviceMembersModal();
    co_await std::move(sheet);
}

QCoro::Task<MyResult> SettingsModel::settlement(QString terminalId, QString branchId)
{
    auto running = LocalService::isRunning();
    const bool isRunning = co_await std::move(running);
    // The outcome of the restart is not examined; the settlement call that follows shows whether
    // the program answers.
    if (!isRunning) {
        auto restart = LocalService::restart();
        co_await std::move(restart);
    }
    auto settling = LocalService::settlementGolomt(terminalId);
    const MyResult answer = co_await std::move(settling);
    if (!answer.status) {
        // Only a missing connection or a timeout counts as no answer. A failure of another kind,
        // or one without a kind, shows the program's own message.
        const bool unanswered =
            answer.failureKind && (*answer.failureKind == FailureKind::noConnection || *answer.failureKind == FailureKind::timeout);
        co_return MyResult::error(unanswered ? settlementNoAnswer : answer.messageWS());
    }
    // The record is sent only after the terminal has settled. If it fails, the settlement itself
    // has already happened, so the text says that it was not recorded instead of calling the
    // settlement failed.
    auto recording = Device::requestPosSettlement(terminalId, branchId);
    const MyResult recorded = co_await std::move(recording);
    if (!recorded.status)
        co_return MyResult::error(langText("settlement_not_recorded") + QStringLiteral("\n") + recorded.messageWS());
    co_return MyResult::success(settlementDone);
}

QCoro::Task<> SettingsModel::settleTask()
{
    auto gate = passRolePin();
    const auto passed = co_await Lifetime::whileAlive(this, std::move(gate));
    if (!passed || !*passed)
        co_return;
    YesNoDialogOptions options;
    options.note = langText("answer_settlement");
    options.noBtnTitle = langText("cancel");
    options.yesBtnTitle = langText("settlement");
    auto asking = Dialogs::instance().showYesNo(options);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    // The role is read after the PIN and the confirmation, and its two ids are copied out so that
    // the request does not depend on the hub's list or on this model.
    const BranchMember role = DeviceHub::instance()->currentDeviceMember();
    const QString terminalId = role.kiosk.terminalId;
    const QString branchId = role.kiosk.branchId;
    auto settling = showLoadingWithRequest([terminalId, branchId]() { return settlement(terminalId, branchId); });
    const auto settled = co_await std::move(settling);
    if (!settled)
        co_return;
    auto shown = Dialogs::instance().showInfoDialog(settled->messageWS());
    co_await std::move(shown);
}

QCoro::Task<> SettingsModel::downloadTask()
{
    auto gate = passRolePin();
    const auto passed = co_await Lifetime::whileAlive(this, std::move(gate));
    if (!passed || !*passed)
        co_return;
    auto choosing = chooseStartEndDate();
    const auto chosen = co_await Lifetime::whileAlive(this, std::move(choosing));
    // Two levels are tested: the outer value is empty when the wait ended without the model, the
    // inner one when no period was chosen.
    if (!chosen || !*chosen)
        co_return;
    // The branch is copied before the wait, so a later setBranchId does not alter a request under
    // way.
    const QString branch = m_branchId;
    const QString start = ReportQuery::defaultText((*chosen)->start);
    const QString end = ReportQuery::defaultText((*chosen)->end);
    auto asking = showLoadingWithRequest([branch, start, end]() { return ReportMemberSaleProduct::request(branch, start, end); });
    // This wait is tied to the model because m_sales is written afterwards.
    const auto reply = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!reply || !*reply)
        co_return;
    QString readError;
    const auto rows = dataToReportSalePRoduct(**reply, &readError);
    // An unreadable reply ends here, before m_sales is replaced, so salesCount keeps its earlier
    // value.
    if (!rows) {
        auto shown = Dialogs::instance().showInfoDialog(langText("unreadable_report") + QStringLiteral("\n") + readError);
        co_await std::move(shown);
        co_return;
    }
    // The rows are stored and announced before the file is written, so salesCount follows the
    // report even if it is empty or the saving fails.
    m_sales = *rows;
    emit changed();
    if (m_sales.isEmpty()) {
        auto shown = Dialogs::instance().showInfoDialog(noSalesNote);
        co_await std::move(shown);
        co_return;
    }
    const MyResult saved = SalesWorkbook::save(m_sales, Folders::downloads());
    InfoDialogOptions info;
    // Success is tested first because its data is the file name, not a fault detail. For a failure
    // the search runs on the data, since the message is translated and changes with the language.
    if (saved.status) {
        info.title = langText("success");
        info.note = saved.messageWS();
    } else if (saved.data.toString().contains(fileInUse)) {
        info.title = langText("error");
        info.note = fileInUseNote;
    } else {
        // The failure's translated text; its detail is in the log.
        info.title = langText("error");
        info.note = saved.messageWS();
    }
    auto shown = Dialogs::instance().showInfo(info);
    co_await std::move(shown);
}
