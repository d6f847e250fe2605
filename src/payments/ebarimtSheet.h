#pragma once

#include "ebarimtRegiserCheck.h"
#include "enums.h"
#include "memberSalePosApi.h"
#include "myResult.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The e-receipt sheet's state: whom the receipt is for (citizen, company, individual VAT payer or
// foreigner) and, for a company or an individual, the taxpayer's register number, entered with
// the on-screen keys or the keyboard and looked up on the service ("merchant/info"). Confirming
// is possible only once the service found the number that is in the field; it writes the choice
// to Utils::state().ebarimtBillType(), Utils::state().posApiCustomerNo() and Utils::state().posApiCustomerName().
class EbarimtSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The EbarimtType index, and the highlighted segment (1 … 4; 0 highlights none).
    Q_PROPERTY(int type READ typeIndex NOTIFY changed)
    Q_PROPERTY(int segment READ segment NOTIFY changed)
    // The register block (name line, field and keypad) shows for company, individual and none.
    Q_PROPERTY(bool registerVisible READ registerVisible NOTIFY changed)
    // The field shown: the company's (7 digits) or the individual's (2 letters, 8 digits).
    Q_PROPERTY(bool companyField READ companyField NOTIFY changed)
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY changed)
    Q_PROPERTY(QString companyText READ companyText NOTIFY changed)
    Q_PROPERTY(QString individualText READ individualText NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QStringList keys READ keys NOTIFY changed)
    Q_PROPERTY(double keypadWidth READ keypadWidth NOTIFY changed)
    Q_PROPERTY(QString nameLine READ nameLine NOTIFY changed)
    // The name line holds the name a look-up found (drawn bold), not the register label; known
    // from the look-up itself, never from the line's text, so it holds in every language.
    Q_PROPERTY(bool nameShown READ nameShown NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
    // busy (a look-up is under way) and error (a failed look-up's message) come from ViewModel.

public:
    static constexpr int companyLength = 7;
    static constexpr int individualLength = 10;
    // The name line before any choice (a fixed text).
    static inline const QString initialNameLine = QStringLiteral("Регистр");

    explicit EbarimtSheetModel(QObject *parent = nullptr);

    // "1" … "9", ".", "0", "backspace".
    static QStringList digitKeys();
    // The 35 lower-case letters of the Mongolian Cyrillic alphabet, shown upper-cased.
    static QStringList letterKeys();
    // The segments' translation keys, for the values 1 … 4.
    Q_INVOKABLE static QStringList segmentKeys();

    // Starts the sheet with the order's e-receipt type and customer number.
    void open(EbarimtType type, const std::optional<QString> &number);
    Q_INVOKABLE void open(int type, const QString &number);

    // A segment (1 … 4) was chosen; anything else does nothing.
    Q_INVOKABLE void chooseSegment(int value);
    // A key of the on-screen keypad ("backspace" included).
    Q_INVOKABLE void pressKey(const QString &key);
    Q_INVOKABLE void backspace();
    // The shown field's whole text after an edit with the keyboard.
    Q_INVOKABLE void typeText(const QString &text);
    // The shown field's clear icon.
    Q_INVOKABLE void clearField();
    // Writes the choice to the process-wide values; false (and nothing written) while confirming
    // is not enabled.
    Q_INVOKABLE bool confirm();

    EbarimtType type() const { return m_type; }
    int typeIndex() const { return enumIndex(m_type); }
    int segment() const { return m_segment; }
    bool registerVisible() const { return m_type != EbarimtType::person && m_type != EbarimtType::foreign; }
    bool companyField() const { return m_type == EbarimtType::company; }
    QString fieldText() const { return companyField() ? m_company : m_individual; }
    QString companyText() const { return m_company; }
    QString individualText() const { return m_individual; }
    QString hint() const;
    QStringList keys() const;
    double keypadWidth() const { return keys().size() <= 20 ? 300 : 600; }
    QString nameLine() const { return m_nameLine; }
    bool nameShown() const { return m_nameFound; }
    bool confirmEnabled() const { return m_confirmEnabled; }

signals:
    void changed();
    // A look-up's reply arrived; applied is false when the number is no longer in the field.
    void lookedUp(const QString &number, bool applied);
    void confirmed();

private:
    QString &textOf(EbarimtType field) { return field == EbarimtType::company ? m_company : m_individual; }
    // Puts a new text into a field: a changed number resets the name line and disables
    // confirming, and a complete one is looked up.
    void setFieldText(EbarimtType field, const QString &text, int maxLength);
    // Puts the register label (in the current language) on the name line.
    void showRegisterLabel();
    void lookUp(EbarimtType field, const QString &number);
    void applyLookup(EbarimtType field, const QString &number, const Result<EbarimtRegiserCheck> &result);

    EbarimtType m_type = EbarimtType::person;
    int m_segment = 1;
    QString m_company;
    QString m_individual;
    QString m_nameLine = initialNameLine;
    bool m_nameFound = false;
    bool m_confirmEnabled = true;
};

// Opens the e-receipt sheet for an order's e-receipt type and customer number; ends when the
// sheet closes, confirmed (the three values written) or dismissed (nothing written).
QCoro::Task<> ebarimtModal(EbarimtType type, std::optional<QString> number);

// Whom a confirmed sheet chose the receipt for: the values its confirm wrote.
struct EbarimtChoice
{
    EbarimtType type = EbarimtType::person;
    QString customerNo;
    QString customerName;
    bool operator==(const EbarimtChoice &) const = default;
};
// The word the sheet closes with when it was confirmed (a dismissal answers "").
inline const QString ebarimtConfirmedAnswer = QStringLiteral("confirmed");
// The sheet as ebarimtModal opens it: the choice when it was confirmed, none when it was
// dismissed.
QCoro::Task<std::optional<EbarimtChoice>> ebarimtChoice(EbarimtType type, std::optional<QString> number);

// A citizen's issued e-receipt as the paid view and the order's detail tell it: its lottery
// number, then the registered amount in the program's money format ("30,000₮").
QString ebarimtLotteryText(const MemberSalePosApi &receipt);
