/*
 * Holds the logic of three entry sheets (one-line text, e-mail, table number) and the coroutines
 * that open them. Each coroutine packs its arguments into a property map, asks the overlay bridge
 * to show a QML sheet, and reads the single string that comes back, where "" means dismissed.
 * While a sheet is open, its entry object takes each edit, keeps the text and decides whether save
 * is enabled. The table number entry can also change the order's table on the service itself, and
 * then answers with a fixed word instead of a number.
 */
#include "textEntrySheets.h"

#include "dialogs.h"
#include "idShape.h"
#include "lang.h"
#include "memberSale.h"
#include "overlayBridge.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
std::optional<QString> answerOf(const QString &answer)
{
    // Every sheet saves only a text that is not empty: "" is a dismissed sheet.
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

// Tests each character by itself and keeps the order of those that pass: with "[0-9]", "1a2"
// becomes "12". An empty or invalid pattern filters nothing.
QString keepAllowed(const QString &typed, const QString &allowed)
{
    if (allowed.isEmpty())
        return typed;
    // Without the anchors a pattern that can match nothing, such as "[0-9]*", would find an empty
    // match in front of "a" and let it through.
    const QRegularExpression one(QRegularExpression::anchoredPattern(allowed));
    if (!one.isValid())
        return typed;
    QString kept;
    for (const QChar c : typed) {
        if (one.match(QString(c)).hasMatch())
            kept.append(c);
    }
    return kept;
}
} // namespace

// One-line text ------------------------------------------------------------------------------

void TextEntry::open(const QString &text)
{
    m_text = text;
    // The opening text is taken as given; the character filter, the mask and the zero rule apply
    // only in edited().
    m_canSave = !m_text.isEmpty();
    emit changed();
}

// The order matters: characters are filtered first, the mask then sees only allowed ones, and the
// zero rule judges the final text. The caller must show the returned text, since it can differ
// from what was typed.
QString TextEntry::edited(const QString &typed)
{
    QString text = keepAllowed(typed, m_allowedCharacters);
    if (!m_maskPattern.isEmpty()) {
        InputMask mask;
        mask.pattern = m_maskPattern;
        for (auto it = m_maskFilter.cbegin(); it != m_maskFilter.cend(); ++it) {
            // Map keys are strings while the mask's filter is keyed by a single character, so a
            // key of another length has no place in it and is skipped.
            if (it.key().size() == 1)
                mask.filter.insert(it.key().at(0), QRegularExpression(it.value().toString()));
        }
        text = mask.apply(text);
    }
    // Only a text that is exactly "0" is emptied; "10" stays.
    if (m_isNotZero && text == QStringLiteral("0"))
        text.clear();
    m_text = text;
    m_canSave = !m_text.isEmpty();
    emit changed();
    return m_text;
}

void TextEntry::clear()
{
    m_text.clear();
    m_canSave = false;
    emit changed();
}

// E-mail ------------------------------------------------------------------------------------

bool EmailEntry::isEmail(const QString &text)
{
    // Anchored at both ends of the whole text (a final line break does not match).
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral(R"re((([^<>()[\]\\.,;:\s@\"]+(\.[^<>()[\]\\.,;:\s@\"]+)*)|(\".+\"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,})))re")),
        QRegularExpression::UseUnicodePropertiesOption);
    // The pattern is static, so it is compiled once and not on every keystroke. "a@b" fails,
    // because at least one label ending in a dot must stand before the final letters.
    return pattern.match(text).hasMatch();
}

void EmailEntry::open(const QString &text)
{
    m_text = text;
    m_canSave = false;
    emit changed();
}

// Unlike TextEntry::edited(), nothing is removed from the text; a wrong address stays in the field
// and only keeps save disabled.
void EmailEntry::fieldChanged(const QString &text)
{
    m_text = text;
    m_canSave = isEmail(text);
    emit changed();
}

void EmailEntry::clear()
{
    m_text.clear();
    m_canSave = false;
    emit changed();
}

// Table number ------------------------------------------------------------------------------

void TableNoEntry::open(const QString &tableNo)
{
    m_text = tableNo;
    // With onlyReturn the number shown can be handed back unedited; otherwise the first edit that
    // leaves a digit enables save.
    m_canSave = m_onlyReturn;
    emit changed();
}

QString TableNoEntry::edited(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        // Compares with ASCII "0" to "9", where QChar::isDigit() would also take digits of other
        // scripts. "1a23" becomes "12": the letter is dropped, and so is the digit past maxLength.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < maxLength)
            digits.append(c);
    }
    m_text = digits;
    m_canSave = !m_text.isEmpty();
    emit changed();
    return m_text;
}

std::optional<TableNoAnswer> TableNoEntry::answerOf(const QString &answer)
{
    // Tested first, since "refresh" would fail the digit check below and count as a dismissal. "7"
    // comes back as the number "7", "123" as no answer.
    if (answer == refreshAnswer)
        return TableNoAnswer{.changedOnService = true};
    // The number is digits only; anything else is no answer.
    if (answer.isEmpty() || answer.size() > maxLength
        || !std::all_of(answer.begin(), answer.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    return TableNoAnswer{.tableNo = answer};
}

void TableNoEntry::save()
{
    // The busy() test keeps a second press from starting another request while the model is at
    // work.
    if (!m_canSave || busy())
        return;
    // Either flag means that the caller deals with the number, so the sheet closes without a
    // request.
    if (m_onlyReturn || m_changeTable) {
        emit finished(m_text);
        return;
    }
    change(m_orderId, m_text);
}

void TableNoEntry::change(const QString &id, const QString &tableNo)
{
    // The check must come before toLongLong(), which returns 0 for text it cannot read; 0 would
    // then be sent as a table number.
    if (!IdShape::isTableNo(tableNo)) {
        // A table number that is not 1 to 6 digits is never sent.
        [[maybe_unused]] auto told = Dialogs::instance().showInfoDialog(IdShape::refusal().messageWS());
        return;
    }
    // A failure's message is the error; the info dialog tells it as well.
    run(MemberSale::requestUpdateTableNo(id, tableNo.toLongLong()),
        [this](const MyResult &result) { tellChanged(result); });
}

// The result is taken by value because the coroutine outlives the callback that starts it, and a
// reference would dangle after the first wait.
QCoro::Task<> TableNoEntry::tellChanged(MyResult result)
{
    if (result.status) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("success")));
        // The sheet's object may be destroyed while the dialog is open, and the signal below needs
        // it, so the wait is tied to its lifetime.
        const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(told));
        // An empty answer never equals done, so finished() is emitted only after the dialog's
        // button was pressed.
        if (answer == DialogAnswer::done)
            emit finished(refreshAnswer);
    } else {
        const QString message = result.messageWS();
        // Nothing after this wait uses the object, and finished() is not emitted, so the typed
        // number stays for another try.
        co_await Dialogs::instance().showInfoDialog(message);
    }
}

// The sheets ---------------------------------------------------------------------------------

namespace TextEntrySheets {
// The keys isNotZero, allowedCharacters, maskPattern and maskFilter bear the names of TextEntry's
// properties; renaming one side means renaming the other.
QVariantMap textFieldProperties(const QString &hint, const QString &title, const TextFieldModalOptions &options)
{
    QVariantMap p;
    p.insert(QStringLiteral("hint"), hint);
    p.insert(QStringLiteral("title"), title);
    p.insert(QStringLiteral("subTitle"), options.subTitle);
    p.insert(QStringLiteral("text"), options.text);
    p.insert(QStringLiteral("buttonText"), options.buttonText.isEmpty()
                                               ? Lang::get(QStringLiteral("save")).toUpper()
                                               : options.buttonText);
    // An invalid colour is left out of the map altogether, so no key overrides the button's own
    // fill.
    if (options.buttonColor.isValid())
        p.insert(QStringLiteral("buttonColor"), options.buttonColor);
    p.insert(QStringLiteral("capitalization"), options.capitalization);
    p.insert(QStringLiteral("keyboardType"), options.keyboardType);
    p.insert(QStringLiteral("isNotZero"), options.isNotZero);
    p.insert(QStringLiteral("secure"), options.secure);
    p.insert(QStringLiteral("allowedCharacters"), options.allowedCharacters);
    if (options.mask) {
        p.insert(QStringLiteral("maskPattern"), options.mask->pattern);
        QVariantMap filter;
        // Flattens the filter into strings, which TextEntry::edited() builds into expressions
        // again. Only the pattern text crosses, so an option set on the expression itself has to
        // be written inside the pattern.
        for (auto it = options.mask->filter.cbegin(); it != options.mask->filter.cend(); ++it)
            filter.insert(QString(it.key()), it.value().pattern());
        p.insert(QStringLiteral("maskFilter"), filter);
    }
    return p;
}
} // namespace TextEntrySheets

// The parameters are values, not references, because the coroutine's frame must own them while the
// sheet is open.
QCoro::Task<std::optional<QString>> textFieldModal(QString hint, QString title, TextFieldModalOptions options)
{
    const QVariantMap properties = TextEntrySheets::textFieldProperties(hint, title, options);
    const QString answer = co_await OverlayBridge::instance()->ask(TextEntrySheets::textFieldSheet, properties, true);
    const std::optional<QString> text = answerOf(answer);
    co_return text;
}

QCoro::Task<std::optional<QString>> textFieldEmailModal(QString hint, QString text, QString title)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("hint"), hint);
    properties.insert(QStringLiteral("text"), text);
    properties.insert(QStringLiteral("title"), title);
    properties.insert(QStringLiteral("buttonText"), Lang::get(QStringLiteral("save")).toUpper());
    const QString answer = co_await OverlayBridge::instance()->ask(TextEntrySheets::emailSheet, properties, true);
    const std::optional<QString> address = answerOf(answer);
    co_return address;
}

// The order id is used by the sheet only when neither flag is set; the caller then gets
// changedOnService and an empty tableNo.
QCoro::Task<std::optional<TableNoAnswer>> saleNoChange(QString tableNo, QString id, bool changeTable, bool onlyReturn)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("tableNo"), tableNo);
    properties.insert(QStringLiteral("orderId"), id);
    properties.insert(QStringLiteral("changeTable"), changeTable);
    properties.insert(QStringLiteral("onlyReturn"), onlyReturn);
    properties.insert(QStringLiteral("buttonText"), Lang::get(QStringLiteral("save")).toUpper());
    auto asked = OverlayBridge::instance()->ask(TextEntrySheets::tableNoSheet, properties, true);
    const QString answer = co_await std::move(asked);
    co_return TableNoEntry::answerOf(answer);
}
