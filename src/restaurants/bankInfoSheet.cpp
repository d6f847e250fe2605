/*
 * Runs the bank account sheet: the taps that need an answer start a coroutine that asks through a
 * modal or the service and then updates the model. They go through alone(), so just one of them
 * works at a time. m_bank, m_account and m_holder hold the input, m_master the stored record and
 * m_lookup the last look-up; canSave() and accountToSend() decide by comparing them. A save copies
 * the input into a separate record, sends it, and takes the service's reply as the new stored
 * data. bankInfoModal() owns the model while the sheet is open.
 */
#include "bankInfoSheet.h"

#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "masterStore.h"
#include "overlayBridge.h"
#include "recordCall.h"
#include "textEntrySheets.h"

#include <QQmlEngine>
#include <QVariantMap>
#include <memory>

namespace {
// Reads an absent text as an empty one, so the two count as the same in the comparisons below.
QString nonEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}
} // namespace

BankInfoSheetModel::BankInfoSheetModel(Master master, QObject *parent)
    : ViewModel(parent)
    , m_master(std::move(master))
{
    // The sheet never holds a password it was not typed in.
    m_master.password.clear();
    // Without a bank id, absent or empty, no bank is chosen. m_lookedUp stays false for stored
    // data, so such an account can be saved only through storedAccountUnchanged().
    if (!nonEmpty(m_master.bankId).isEmpty()) {
        Bank bank;
        bank.id = *m_master.bankId;
        bank.name = nonEmpty(m_master.bankName);
        bank.code = nonEmpty(m_master.bankCode);
        m_bank = bank;
    }
    m_account = m_master.bankAccount;
    m_holder = m_master.bankAccountName;
}

QString BankInfoSheetModel::bankText() const
{
    return m_bank ? m_bank->name : Lang::get(QStringLiteral("choose"));
}

void BankInfoSheetModel::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

bool BankInfoSheetModel::lookupIsCurrent() const
{
    return m_lookedUp && m_bank && m_lookupBankCode == m_bank->code && m_lookupAccount == accountNumber();
}

bool BankInfoSheetModel::storedAccountUnchanged() const
{
    // Choosing another bank and then the stored one again does not bring this back, since
    // chooseBankFlow() has emptied m_account.
    return m_bank && m_bank->id == nonEmpty(m_master.bankId) && m_account && !m_account->isEmpty()
        && *m_account == nonEmpty(m_master.bankAccount);
}

bool BankInfoSheetModel::canSave() const
{
    return m_bank && !accountNumber().isEmpty() && !holderName().isEmpty() && (lookupIsCurrent() || storedAccountUnchanged());
}

QString BankInfoSheetModel::accountToSend() const
{
    if (!m_bank)
        return QString();
    // Without a current look-up there is no IBAN to use; canSave() allows that case just for the
    // stored account, which goes out as it is.
    if (m_bank->code == typedAccountBankCode || !lookupIsCurrent())
        return accountNumber();
    return m_lookup.iban;
}

void BankInfoSheetModel::toggleObscure()
{
    m_obscure = !m_obscure;
    emit changed();
}

void BankInfoSheetModel::chooseBank()
{
    Lifetime::deliver(chooseBankTask(), this, [] {});
}

void BankInfoSheetModel::editAccount()
{
    Lifetime::deliver(editAccountTask(), this, [] {});
}

void BankInfoSheetModel::editHolder()
{
    Lifetime::deliver(editHolderTask(), this, [] {});
}

void BankInfoSheetModel::save()
{
    Lifetime::deliver(saveTask(), this, [] {});
}

QCoro::Task<> BankInfoSheetModel::alone(QCoro::Task<> (BankInfoSheetModel::*flow)())
{
    // Checked before the flow is called, so a second tap opens no editor and sends nothing.
    if (busy())
        co_return;
    // The task is named before the co_await so that no temporary lives across it; the flows below
    // do the same.
    auto working = whileBusy((this->*flow)());
    co_await std::move(working);
}

QCoro::Task<> BankInfoSheetModel::chooseBankTask()
{
    return alone(&BankInfoSheetModel::chooseBankFlow);
}

QCoro::Task<> BankInfoSheetModel::chooseBankFlow()
{
    emit focusCleared();
    // The list is kept only after it has been read, so a failed load is tried again at the next
    // tap.
    if (m_banks.isEmpty()) {
        auto loading = showLoadingWithRequest([] { return Bank::requestItems(); });
        const auto reply = co_await Lifetime::whileAlive(this, std::move(loading));
        // The outer optional is whileAlive()'s, the inner one the request's; with either empty the
        // flow ends before it touches a member.
        if (!reply || !*reply)
            co_return;
        QString why;
        const std::optional<QList<Bank>> banks = dataToBanks(**reply, &why);
        if (!banks) {
            auto told = Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
            co_await Lifetime::whileAlive(this, std::move(told));
            co_return;
        }
        m_banks = *banks;
    }
    auto asked = banksModal(m_banks, m_bank ? m_bank->name : QString());
    const auto chosen = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!chosen || !*chosen)
        co_return;
    const Bank bank = **chosen;
    if (m_bank && m_bank->id == bank.id)
        co_return;
    m_bank = bank;
    // An account belongs to its bank: a new bank starts without one.
    m_account.reset();
    m_holder.reset();
    m_lookedUp = false;
    m_lookup = BankIban();
    emit changed();
}

QCoro::Task<> BankInfoSheetModel::editAccountTask()
{
    return alone(&BankInfoSheetModel::editAccountFlow);
}

QCoro::Task<> BankInfoSheetModel::editAccountFlow()
{
    if (!m_bank) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("choose_bank")));
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return;
    }
    // A copy, so that the editor, the request and the look-up's bank code all speak of the same
    // bank across the waits.
    const Bank bank = *m_bank;
    TextFieldModalOptions options;
    options.keyboardType = int(Qt::ImhDigitsOnly);
    options.allowedCharacters = QStringLiteral("[0-9]");
    options.text = accountNumber();
    auto asked = textFieldModal(Lang::get(QStringLiteral("enter_account")), bank.name, options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed || !*typed || (*typed)->trimmed().isEmpty())
        co_return;
    const QString number = (*typed)->trimmed();
    auto lookingUp = showLoadingWithRequest([number, code = bank.code] { return Bank::requestAccountName(number, code); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(lookingUp));
    // A failed look-up was shown by the overlay; the earlier number stays.
    if (!reply || !*reply)
        co_return;
    QString why;
    const std::optional<BankIban> holder = dataToBankIban(**reply, &why);
    if (!holder) {
        auto told = Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return;
    }
    // The bank may not have changed meanwhile: the sheet was busy with this edit.
    m_lookup = *holder;
    // Set together with no wait in between, so lookupIsCurrent() holds by the time changed() is
    // emitted. The looked-up name replaces a holder typed earlier.
    m_lookupBankCode = bank.code;
    m_lookupAccount = number;
    m_lookedUp = true;
    m_account = number;
    m_holder = holder->name;
    emit changed();
}

QCoro::Task<> BankInfoSheetModel::editHolderTask()
{
    return alone(&BankInfoSheetModel::editHolderFlow);
}

QCoro::Task<> BankInfoSheetModel::editHolderFlow()
{
    QString missing;
    if (!m_bank)
        missing = QStringLiteral("choose_bank");
    else if (accountNumber().isEmpty())
        missing = QStringLiteral("enter_account");
    if (!missing.isEmpty()) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(missing));
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return;
    }
    TextFieldModalOptions options;
    options.subTitle = m_bank->name;
    options.text = holderName();
    options.capitalization = int(Qt::ImhNone);
    auto asked = textFieldModal(Lang::get(QStringLiteral("enter_account_name")), accountNumber(), options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    // A dismissed editor keeps the holder, but an emptied one is accepted here, and canSave() is
    // then false until a name is given.
    if (!typed || !*typed)
        co_return;
    m_holder = (*typed)->trimmed();
    emit changed();
}

QCoro::Task<> BankInfoSheetModel::saveTask()
{
    // saveFlow() reads m_bank without testing it, so this check has to come first.
    if (!canSave())
        co_return;
    auto saving = alone(&BankInfoSheetModel::saveFlow);
    co_await std::move(saving);
}

QCoro::Task<> BankInfoSheetModel::saveFlow()
{
    // The password is not part of canSave(): its absence is told here, and the field gets the
    // focus once the message is closed.
    if (m_password.isEmpty()) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("enter_login_password")));
        if (!co_await Lifetime::whileAlive(this, std::move(told)))
            co_return;
        emit passwordFocusRequested();
        co_return;
    }
    // The record sent holds the password; the sheet's own record never does.
    auto sent = std::make_shared<Master>(m_master);
    sent->bankId = m_bank->id;
    sent->bankCode = m_bank->code;
    sent->bankName = m_bank->name;
    sent->bankAccount = accountToSend();
    sent->bankAccountName = m_holder;
    sent->password = m_password;
    // The call shares the record instead of copying it, so clearing the password after the wait
    // reaches the same object.
    auto saving = showLoadingWithRequest([sent] { return sent->requestUpdate(Master::Field::bankInfo); });
    // The typed password now lives only in the record sent, which requestUpdate empties as the
    // request leaves; the field is emptied whatever the outcome.
    m_password.clear();
    emit passwordChanged();
    const auto reply = co_await Lifetime::whileAlive(this, std::move(saving));
    // Done before the reply is looked at, so the early returns below leave no password behind in
    // the record.
    sent->password.clear();
    // A refused save was shown by the overlay: the record stays as it was, the input stays.
    if (!reply || !*reply)
        co_return;
    QString why;
    const std::optional<Master> stored = dataToMaster(**reply, &why);
    if (!stored) {
        auto told = Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return;
    }
    // Takes the values from the reply, not the ones sent, and only the bank fields; the rest of
    // the record stays.
    m_master.bankId = stored->bankId;
    m_master.bankName = stored->bankName;
    m_master.bankCode = stored->bankCode;
    m_master.bankAccount = stored->bankAccount;
    m_master.bankAccountName = stored->bankAccountName;
    storeMasterFields(m_master, [](Master &to, const Master &from) {
        to.bankId = from.bankId;
        to.bankName = from.bankName;
        to.bankCode = from.bankCode;
        to.bankAccount = from.bankAccount;
        to.bankAccountName = from.bankAccountName;
    });
    emit changed();
    emit closeRequested(QStringLiteral("refresh"));
}

QCoro::Task<QString> bankInfoModal(Master master)
{
    auto model = std::make_unique<BankInfoSheetModel>(std::move(master));
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model.get())}};
    auto ask = OverlayBridge::instance()->ask(BankSheets::bankInfoSheet, properties, true);
    const QString answer = co_await std::move(ask);
    // Deleted through the event loop, so the sheet's bindings can still reach the model while
    // control returns here.
    model.release()->deleteLater();
    co_return answer == QLatin1String("refresh") ? answer : QString();
}

namespace BankSheets {
QVariantList bankRows(const QList<Bank> &banks, const QString &chosenName)
{
    QVariantList out;
    for (const Bank &b : banks)
        out.append(QVariantMap{{QStringLiteral("name"), b.name}, {QStringLiteral("chosen"), b.name == chosenName}});
    return out;
}
} // namespace BankSheets

// The arguments are taken by value because the coroutine outlives the call; the list is needed
// again after the answer.
QCoro::Task<std::optional<Bank>> banksModal(QList<Bank> banks, QString chosenName)
{
    const QVariantMap properties{{QStringLiteral("rows"), BankSheets::bankRows(banks, chosenName)}};
    auto ask = OverlayBridge::instance()->ask(BankSheets::banksSheet, properties, true);
    const QString answer = co_await std::move(ask);
    // Text that is not a number converts to 0, so without ok such an answer would pick the first
    // bank. With 3 banks, rows 0 to 2 are accepted.
    bool ok = false;
    const int row = answer.toInt(&ok);
    if (!ok || row < 0 || row >= banks.size())
        co_return std::nullopt;
    co_return banks.at(row);
}
