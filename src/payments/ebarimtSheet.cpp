/*
 * Runs the sheet on which a customer picks the kind of receipt and, for a company or an
 * individual, types a register number. Keypad and typed input both end in setFieldText, which
 * starts a look-up once the number is full; applyLookup accepts the reply and enables confirming.
 * confirm writes the choice into the shared application state before it signals, because
 * ebarimtChoice reads it from there after the sheet has closed. Changing the number disables
 * confirming until a new look-up succeeds.
 */
#include "ebarimtSheet.h"

#include "ebarimtRegiserCheck.h"
#include "extensions.h"
#include "lang.h"
#include "overlayBridge.h"
#include "paymentsLogging.h"
#include "smallUtils.h"
#include "textFormat.h"
#include "utils.h"

#include <QVariantMap>

namespace {
const QString sheetAddress = QStringLiteral("qrc:/Vurn/Payments/qml/EbarimtSheet.qml");
const QString backspaceKey = QStringLiteral("backspace");

QString registerText()
{
    return Lang::get(QStringLiteral("register"));
}

// A key as a digit: itself when it reads as the number it shows, else nothing ("." adds nothing).
QString digitOf(const QString &key)
{
    return QString::number(TextFormat::toInt(key)) == key ? key : QString();
}

bool isLetterKey(const QString &key)
{
    return EbarimtSheetModel::letterKeys().contains(key.toLower());
}

// The individual's number as typed: upper-cased, letters in the first two places and digits in
// the rest (a character that does not fit its place is dropped), at most ten.
QString individualNumber(const QString &typed)
{
    QString out;
    for (const QChar c : typed.toUpper()) {
        if (out.size() >= EbarimtSheetModel::individualLength)
            break;
        // The place is counted in kept characters: "1аб2x3" drops the 1, takes А and Б, then 2,
        // drops X and takes 3, giving "АБ23". The limit of 128 leaves out digits of other scripts,
        // which isDigit also accepts.
        const bool fits = out.size() < 2 ? isLetterKey(QString(c)) : c.isDigit() && c.unicode() < 128;
        if (fits)
            out.append(c);
    }
    return out;
}

QVariantMap sheetProperties(EbarimtType type, const std::optional<QString> &number)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("billType"), enumIndex(type));
    properties.insert(QStringLiteral("customerNo"), number.value_or(QString()));
    return properties;
}
} // namespace

EbarimtSheetModel::EbarimtSheetModel(QObject *parent)
    : ViewModel(parent)
{
}

QStringList EbarimtSheetModel::digitKeys()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("."), QStringLiteral("0"), backspaceKey};
}

QStringList EbarimtSheetModel::letterKeys()
{
    static const QStringList letters = QStringLiteral("а б в г д е ё ж з и й к л м н о ө п р с т у ү ф х ц ч ш щ ъ ы ь э ю я")
                                           .split(QLatin1Char(' '));
    return letters;
}

QStringList EbarimtSheetModel::segmentKeys()
{
    return {QStringLiteral("citizen"), QStringLiteral("company"), QStringLiteral("individual"),
            QStringLiteral("foreign")};
}

void EbarimtSheetModel::open(EbarimtType type, const std::optional<QString> &number)
{
    m_type = type;
    m_segment = enumIndex(type);
    m_company = type == EbarimtType::company ? number.value_or(QString()) : QString();
    m_individual = type == EbarimtType::vatPerson ? number.value_or(QString()) : QString();
    m_nameLine = initialNameLine;
    m_nameFound = false;
    // A number passed in is shown but not looked up, so for a company or an individual confirming
    // stays off here.
    m_confirmEnabled = type == EbarimtType::person || type == EbarimtType::foreign;
    emit changed();
}

void EbarimtSheetModel::open(int type, const QString &number)
{
    // An index outside the enum opens the sheet as none, with both fields empty and confirming
    // off.
    open(enumFromIndex<EbarimtType>(type).value_or(EbarimtType::none), number);
}

QString EbarimtSheetModel::hint() const
{
    return companyField() ? QStringLiteral("0") : QStringLiteral("АЯ00000000");
}

QStringList EbarimtSheetModel::keys() const
{
    // An individual's number starts with two letters: their keys show until both are in.
    if (m_type == EbarimtType::vatPerson && m_individual.size() < 2)
        return letterKeys();
    return digitKeys();
}

void EbarimtSheetModel::showRegisterLabel()
{
    // Does not signal; the callers emit changed after their own updates.
    m_nameLine = registerText();
    m_nameFound = false;
}

void EbarimtSheetModel::chooseSegment(int value)
{
    const auto type = enumFromIndex<EbarimtType>(value);
    if (!type || *type == EbarimtType::none)
        return;
    m_segment = value;
    m_type = *type;
    // Choosing a segment clears its number even when it was already the shown one; the other field
    // keeps its text.
    switch (m_type) {
    case EbarimtType::company:
        m_company.clear();
        m_confirmEnabled = false;
        break;
    case EbarimtType::vatPerson:
        m_individual.clear();
        m_confirmEnabled = false;
        break;
    default:
        m_confirmEnabled = true;
        break;
    }
    showRegisterLabel();
    emit changed();
}

void EbarimtSheetModel::pressKey(const QString &key)
{
    if (key == backspaceKey) {
        backspace();
        return;
    }
    if (m_type == EbarimtType::company) {
        if (m_company.size() < companyLength)
            setFieldText(EbarimtType::company, m_company + digitOf(key), companyLength);
    } else if (m_type == EbarimtType::vatPerson) {
        if (m_individual.size() >= individualLength)
            return;
        // The first two places take letters and the rest digits: from "АБ" the key "7" gives
        // "АБ7", while "в" adds nothing.
        if (m_individual.size() < 2) {
            if (isLetterKey(key))
                setFieldText(EbarimtType::vatPerson, m_individual + key.toUpper(), individualLength);
        } else {
            setFieldText(EbarimtType::vatPerson, m_individual + digitOf(key), individualLength);
        }
    }
}

void EbarimtSheetModel::backspace()
{
    // Removing characters leaves the name line as it is; the number is no longer the one found.
    if (m_type == EbarimtType::company) {
        if (m_company.isEmpty())
            return;
        m_company.chop(1);
    } else if (m_type == EbarimtType::vatPerson) {
        if (m_individual.isEmpty())
            return;
        // Two letters go together.
        m_individual.chop(m_individual.size() == 2 ? 2 : 1);
    } else {
        return;
    }
    // From "АБ1" two presses empty the field: the first leaves "АБ", the second takes both
    // letters, and keys() shows letters again. A reply still on its way no longer matches the
    // shorter number.
    m_confirmEnabled = false;
    emit changed();
}

void EbarimtSheetModel::typeText(const QString &text)
{
    if (!registerVisible())
        return;
    if (companyField())
        setFieldText(EbarimtType::company, Utils::inputMongolianCompanyRegister().apply(text), companyLength);
    else
        setFieldText(EbarimtType::vatPerson, individualNumber(text), individualLength);
}

void EbarimtSheetModel::clearField()
{
    if (!registerVisible())
        return;
    textOf(companyField() ? EbarimtType::company : EbarimtType::vatPerson).clear();
    showRegisterLabel();
    m_confirmEnabled = false;
    emit changed();
}

bool EbarimtSheetModel::confirm()
{
    if (!m_confirmEnabled)
        return false;
    const bool withNumber = m_type == EbarimtType::company || m_type == EbarimtType::vatPerson;
    Utils::state().setEbarimtBillType(m_type);
    // For types without a number an empty text is written, so that one left by an earlier company
    // receipt does not stay in the state.
    Utils::state().setPosApiCustomerNo(withNumber ? fieldText() : QString());
    // Only a taxpayer found by number has a name; every other receipt goes without one.
    Utils::state().setPosApiCustomerName(withNumber ? m_nameLine : QString());
    emit confirmed();
    return true;
}

void EbarimtSheetModel::setFieldText(EbarimtType field, const QString &text, int maxLength)
{
    QString &slot = textOf(field);
    // Equal text starts no second look-up. The new text is stored before lookUp because
    // applyLookup compares the reply's number with the field; the look-up starts only at exactly
    // maxLength characters.
    if (slot != text) {
        slot = text;
        showRegisterLabel();
        m_confirmEnabled = false;
        if (text.size() == maxLength)
            lookUp(field, text);
    }
    // Also when nothing changed: the shown field drops what it was not allowed to take.
    emit changed();
}

void EbarimtSheetModel::lookUp(EbarimtType field, const QString &number)
{
    // The sheet may close while the reply is on its way: run() then drops it.
    run(EbarimtRegiserCheck::request(number),
        [this, field, number](const Result<EbarimtRegiserCheck> &result) { applyLookup(field, number, result); });
}

void EbarimtSheetModel::applyLookup(EbarimtType field, const QString &number, const Result<EbarimtRegiserCheck> &result)
{
    // A reply for a number that is no longer in the field (or a field no longer shown) is old.
    const EbarimtType shown = companyField() ? EbarimtType::company : EbarimtType::vatPerson;
    // If "АБ12345678" is looked up and a digit is removed before the reply, the field holds
    // "АБ1234567" and the reply changes neither name nor confirming. The field type is compared
    // too, since the segment can change during the wait.
    const bool current = registerVisible() && shown == field && textOf(field) == number;
    // The result is tested for failure before its record is read; a taxpayer not found leaves the
    // register label and confirming off.
    if (current && result && result->found) {
        m_nameLine = result->name;
        m_nameFound = true;
        m_confirmEnabled = true;
    }
    if (!result)
        qCDebug(lcPayments) << "taxpayer look-up failed:" << result.message();
    emit changed();
    // Sent for old and failed replies too; current tells whether the number still stood in the
    // shown field.
    emit lookedUp(number, current);
}

QCoro::Task<> ebarimtModal(EbarimtType type, std::optional<QString> number)
{
    const QVariantMap properties = sheetProperties(type, number);
    // The answer is dropped; a caller finds a confirmed choice in the application state.
    co_await OverlayBridge::instance()->ask(sheetAddress, properties, true);
}

QCoro::Task<std::optional<EbarimtChoice>> ebarimtChoice(EbarimtType type, std::optional<QString> number)
{
    const QVariantMap properties = sheetProperties(type, number);
    auto asked = OverlayBridge::instance()->ask(sheetAddress, properties, true);
    const QString answer = co_await std::move(asked);
    // This test has to come before the state is read: without a confirmation the state may still
    // hold an earlier choice.
    if (answer != ebarimtConfirmedAnswer)
        co_return std::nullopt;
    // The sheet's confirm wrote its choice just before it closed.
    const AppState &state = Utils::state();
    co_return EbarimtChoice{state.ebarimtBillType(), state.posApiCustomerNo(), state.posApiCustomerName()};
}

QString ebarimtLotteryText(const MemberSalePosApi &receipt)
{
    // Only the two labels are upper-cased; the lottery code goes in as it stands, and the second
    // line starts with a space.
    return Lang::get(QStringLiteral("lottery_no")).toUpper() + QStringLiteral(": ") + receipt.lottery + QStringLiteral("\n ")
        + Lang::get(QStringLiteral("registration_amount")).toUpper() + QStringLiteral(": ")
        + ExtendedString::toMoney(receipt.amount) + QStringLiteral("₮");
}
