/*
 * Tests whether ids have the form their kind requires, before they are used. Callers hand check a
 * list of kinds and texts; matches picks the rule for each, and the rules rest on isDigits and
 * isWord. Only the form is judged, not whether the id exists.
 */
#include "idShape.h"

#include "lang.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcIdShape, "vurn.core.idshape")

namespace IdShape {
namespace {

// Plain range tests, because QChar::isLetterOrNumber would also accept letters and digits of other
// scripts.
bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigits(const QString &text, qsizetype maxLength)
{
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A letter or digit first, then letters, digits and the given extra characters.
bool isWord(const QString &text, qsizetype maxLength, QLatin1StringView extra)
{
    // The size tests come first since front() needs a non-empty text. The extra characters are
    // barred from the first place: "a-1" can pass as an object id, "-a1" cannot.
    if (text.isEmpty() || text.size() > maxLength || !isAsciiLetterOrDigit(text.front()))
        return false;
    for (const QChar c : text) {
        if (!isAsciiLetterOrDigit(c) && !extra.contains(c))
            return false;
    }
    return true;
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::objectId:
        return "object id";
    case Kind::employeeCode:
        return "employee code";
    case Kind::giftCardCode:
        return "gift-card code";
    case Kind::tableNo:
        return "table number";
    }
    return "id";
}

} // namespace

bool isObjectId(const QString &text)
{
    return isWord(text, maxObjectIdLength, QLatin1StringView("_-"));
}

bool isEmployeeCode(const QString &text)
{
    return isDigits(text, maxEmployeeCodeLength);
}

bool isGiftCardCode(const QString &text)
{
    return isWord(text, maxGiftCardCodeLength, QLatin1StringView("-"));
}

bool isTableNo(const QString &text)
{
    // Leading zeros are accepted and count towards the length, while the overload below limits the
    // value itself.
    return isDigits(text, maxTableNoLength);
}

bool isTableNo(qint64 number)
{
    return number >= 0 && number <= maxTableNo;
}

bool matches(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::objectId:
        return isObjectId(text);
    case Kind::employeeCode:
        return isEmployeeCode(text);
    case Kind::giftCardCode:
        return isGiftCardCode(text);
    case Kind::tableNo:
        return isTableNo(text);
    }
    return false;
}

MyResult refusal()
{
    return MyResult::error(Lang::get(QStringLiteral("invalid_id")));
}

// Stops at the first malformed id, so one refusal is returned however many are wrong; an empty
// list passes. No value means that every id fits.
std::optional<MyResult> check(std::initializer_list<std::pair<Kind, QString>> ids)
{
    for (const auto &[kind, text] : ids) {
        if (!matches(kind, text)) {
            // The text may be a code someone typed: only its kind and length are logged.
            qCWarning(lcIdShape) << "refused a malformed" << kindName(kind) << "of" << text.size() << "characters";
            return refusal();
        }
    }
    return std::nullopt;
}

// Turns a result already at hand into a task. Taken by value, it lives in the coroutine's own
// frame.
QCoro::Task<MyResult> done(MyResult result)
{
    co_return result;
}

} // namespace IdShape
