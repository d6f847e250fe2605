#pragma once

#include "bank.h"
#include "bankIban.h"
#include "master.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The restaurant's payout bank account sheet: the bank (from the service's bank list, loaded
// once per opening), the account number (looked up on the service, which names its holder and
// gives its IBAN), the holder's name and the owner's sign-in password that confirms the change.
//
// A new bank empties the number, the holder and the look-up. The number is taken only with a
// successful look-up; cancelling an editor changes nothing. Saving is possible while a bank, a
// number and a holder are there and either the look-up of this bank and number succeeded or
// they are the stored account's. The save sends the account as typed for the bank "050000" and
// the looked-up IBAN for any other (the stored account as it is when it was not changed). The
// password leaves with that one request and is forgotten after it, whatever its outcome.
//
// One thing at a time: while a tap's work runs (its editor, its call under the overlay, the
// message it shows) the sheet is busy and another tap does nothing.
class BankInfoSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by bankInfoModal")
    Q_PROPERTY(bool bankChosen READ bankChosen NOTIFY changed)
    // The chosen bank's name, or the translation of "choose".
    Q_PROPERTY(QString bankText READ bankText NOTIFY changed)
    Q_PROPERTY(QString accountNumber READ accountNumber NOTIFY changed)
    Q_PROPERTY(QString holderName READ holderName NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool obscure READ obscure NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    // The bank whose account number is sent as typed; every other bank gets the IBAN.
    static inline const QString typedAccountBankCode = QStringLiteral("050000");

    explicit BankInfoSheetModel(Master master, QObject *parent = nullptr);

    const Master &master() const { return m_master; }
    std::optional<Bank> chosenBank() const { return m_bank; }
    bool bankChosen() const { return m_bank.has_value(); }
    QString bankText() const;
    QString accountNumber() const { return m_account.value_or(QString()); }
    QString holderName() const { return m_holder.value_or(QString()); }
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool obscure() const { return m_obscure; }
    bool canSave() const;
    // The list the chooser was shown (empty until the first tap on the bank row).
    const QList<Bank> &banks() const { return m_banks; }
    // The account the save would send: as typed for "050000", the IBAN otherwise.
    QString accountToSend() const;

    // The rows' taps, the eye button and the save button. Each runs to its end on its own; the
    // Task forms are for tests.
    Q_INVOKABLE void chooseBank();
    Q_INVOKABLE void editAccount();
    Q_INVOKABLE void editHolder();
    Q_INVOKABLE void toggleObscure();
    Q_INVOKABLE void save();
    QCoro::Task<> chooseBankTask();
    QCoro::Task<> editAccountTask();
    QCoro::Task<> editHolderTask();
    QCoro::Task<> saveTask();

signals:
    void changed();
    void passwordChanged();
    // The password field takes the keyboard focus; the sheet hides the keyboard.
    void passwordFocusRequested();
    void focusCleared();
    // The sheet closes with the answer ("refresh" after a save).
    void closeRequested(const QString &answer);

private:
    // Runs a tap's work with the sheet busy, or nothing while another tap's work runs.
    QCoro::Task<> alone(QCoro::Task<> (BankInfoSheetModel::*flow)());
    // The work of each tap, run by its Task form through alone().
    QCoro::Task<> chooseBankFlow();
    QCoro::Task<> editAccountFlow();
    QCoro::Task<> editHolderFlow();
    QCoro::Task<> saveFlow();
    bool lookupIsCurrent() const;
    bool storedAccountUnchanged() const;

    Master m_master;
    std::optional<Bank> m_bank;
    std::optional<QString> m_account;
    std::optional<QString> m_holder;
    // The last successful look-up and the bank code and number it was for.
    BankIban m_lookup;
    QString m_lookupBankCode;
    QString m_lookupAccount;
    bool m_lookedUp = false;
    QList<Bank> m_banks;
    QString m_password;
    bool m_obscure = true;
};

// Opens the bank account sheet for the restaurant. A successful save puts the service's bank
// data into DataProvider's copy of the restaurant and completes with "refresh"; otherwise "".
QCoro::Task<QString> bankInfoModal(Master master);

// The bank chooser: one row per bank, its radio mark set on the bank named chosenName. The
// tapped bank, or none when it was dismissed.
QCoro::Task<std::optional<Bank>> banksModal(QList<Bank> banks, QString chosenName);

namespace BankSheets {
inline const QString bankInfoSheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/BankInfoSheet.qml");
inline const QString banksSheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/BanksSheet.qml");
// The chooser's rows: {"name", "chosen"} per bank; it answers the tapped row's index.
QVariantList bankRows(const QList<Bank> &banks, const QString &chosenName);
} // namespace BankSheets
