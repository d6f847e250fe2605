/*
 * Turns one JSON object into typed C++ values and gathers type and range problems into a single
 * error text. The typed getters go through find(), which asks lookup() for the key's position and
 * checks presence and type; the getter then converts the value at that position. The range-checked
 * readers build on real() and maybeReal(). Once m_error is set, find() answers -1 at once, so
 * later getters return neutral values or fallbacks, which mean nothing until the caller has
 * checked ok() or report().
 */
#include "jsonReader.h"

#include <cmath>
#include <cstring>

namespace {
// A number the readers take as an integer: no fraction, and it fits in 64 bits.
bool isWhole(double d)
{
    // The bound is 2^53, from where a double starts to skip integers: 9007199254740991 passes,
    // 9007199254740992 does not. Staying below it keeps the later casts to qint64 exact.
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.007199254740992e15;
}
} // namespace

bool jsonIsInteger(const QJsonValue &value)
{
    return value.isDouble() && isWhole(value.toDouble());
}

// m_size is read from m_object, so m_object must stay declared before it. Nothing here changes the
// object afterwards, which keeps the positions from lookup() valid as long as the reader lives.
JsonReader::JsonReader(const QJsonObject &object, QString record)
    : m_object(object)
    , m_size(m_object.size())
    , m_record(std::move(record))
{
}

// With the record "order" and a missing key "total" the stored text is: order: "total" is missing.
void JsonReader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = m_record.isEmpty() ? why : m_record + QStringLiteral(": ") + why;
}

bool JsonReader::report(QString *error) const
{
    // On success *error keeps whatever it held before, so go by the returned value and not by the
    // text.
    if (error && !ok())
        *error = m_error;
    return ok();
}

// Positions count from constBegin(), the base valueAt() uses too. The first call may fill m_keys
// although the method is const, so threads must not share a reader without a lock.
qsizetype JsonReader::lookup(const QString &key) const
{
    if (m_size > keyTableLimit) {
        const auto it = m_object.constFind(key);
        return it == m_object.constEnd() ? -1 : it - m_object.constBegin();
    }
    if (!m_keysRead) {
        m_keysRead = true;
        for (qsizetype place = 0; place < m_size; ++place)
            m_keys.append({(m_object.constBegin() + place).key(), place});
    }
    const qsizetype size = key.size();
    for (const KeyPlace &entry : m_keys) {
        // Equal lengths are checked first so that memcmp stays inside both buffers; size counts
        // QChars, hence the conversion to bytes.
        if (entry.key.size() == size && std::memcmp(entry.key.constData(), key.constData(), size * sizeof(QChar)) == 0)
            return entry.place;
    }
    return -1;
}

// Still answers after a failed read, because it bypasses find(). The value's type is not checked.
bool JsonReader::has(const QString &key) const
{
    const qsizetype place = lookup(key);
    return place >= 0 && valueAt(place).type() != QJsonValue::Null;
}

qsizetype JsonReader::find(const QString &key, QJsonValue::Type type, const char *typeName, bool isRequired)
{
    if (!ok())
        return -1;
    const qsizetype place = lookup(key);
    // Undefined stands for a missing key, so missing and null share one branch. For an optional
    // key the resulting -1 is silent, and only ok() tells it from a failure.
    const QJsonValue::Type found = place < 0 ? QJsonValue::Undefined : valueAt(place).type();
    if (found == QJsonValue::Undefined || found == QJsonValue::Null) {
        if (isRequired)
            fail(QStringLiteral("\"%1\" is missing").arg(key));
        return -1;
    }
    if (found != type) {
        fail(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(typeName)));
        return -1;
    }
    return place;
}

QString JsonReader::text(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::String, "text", true);
    return place < 0 ? QString() : valueAt(place).toString();
}

qint64 JsonReader::integer(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Double, "an integer", true);
    if (place < 0)
        return 0;
    const double d = valueAt(place).toDouble();
    // JSON has a single number type, so 2.5 gets past find() and is rejected here, while 3.0 reads
    // as 3.
    if (!isWhole(d)) {
        fail(QStringLiteral("\"%1\" is not an integer").arg(key));
        return 0;
    }
    return static_cast<qint64>(d);
}

double JsonReader::real(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Double, "a number", true);
    return place < 0 ? 0 : valueAt(place).toDouble();
}

bool inRange(double value, double limit)
{
    return std::isfinite(value) && value >= 0 && value <= limit;
}

namespace {
// With 16 significant digits 1e12 prints as 1000000000000; the default of 6 would give 1e+12 in
// the message.
QString limitText(double limit)
{
    return QString::number(limit, 'g', 16);
}
} // namespace

double JsonReader::money(const QString &key)
{
    const double value = real(key);
    if (ok() && !inRange(value, maxMoney)) {
        fail(QStringLiteral("\"%1\" is not an amount from 0 to %2").arg(key, limitText(maxMoney)));
        return 0;
    }
    return value;
}

// The range applies to a value found in the object; the fallback is returned unchecked, also when
// the read has already failed.
double JsonReader::optMoney(const QString &key, double fallback)
{
    const std::optional<double> value = maybeReal(key);
    if (!value)
        return fallback;
    if (ok() && !inRange(*value, maxMoney)) {
        fail(QStringLiteral("\"%1\" is not an amount from 0 to %2").arg(key, limitText(maxMoney)));
        return 0;
    }
    return *value;
}

// Fractions pass: 1.5 is accepted here but fails wholeCount().
double JsonReader::count(const QString &key)
{
    const double value = real(key);
    if (ok() && !inRange(value, double(maxCount))) {
        fail(QStringLiteral("\"%1\" is not a count from 0 to %2").arg(key).arg(maxCount));
        return 0;
    }
    return value;
}

qint64 JsonReader::wholeCount(const QString &key)
{
    const double value = real(key);
    if (!ok())
        return 0;
    // Reading through real() lets 2.5 and 1000001 end in the same message about a whole count.
    if (!inRange(value, double(maxCount)) || !isWhole(value)) {
        fail(QStringLiteral("\"%1\" is not a whole count from 0 to %2").arg(key).arg(maxCount));
        return 0;
    }
    return static_cast<qint64>(value);
}

bool JsonReader::boolean(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Bool, "a boolean", true);
    return place < 0 ? false : valueAt(place).toBool();
}

QJsonObject JsonReader::object(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Object, "an object", true);
    return place < 0 ? QJsonObject() : valueAt(place).toObject();
}

QJsonArray JsonReader::array(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Array, "a list", true);
    return place < 0 ? QJsonArray() : valueAt(place).toArray();
}

QString JsonReader::optText(const QString &key, const QString &fallback)
{
    const qsizetype place = find(key, QJsonValue::String, "text", false);
    return place < 0 ? fallback : valueAt(place).toString();
}

std::optional<QString> JsonReader::maybeText(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::String, "text", false);
    if (place < 0)
        return std::nullopt;
    return valueAt(place).toString();
}

// A fraction fails the read and also yields nothing, so optInt() then returns its fallback while
// ok() turns false.
std::optional<qint64> JsonReader::maybeInt(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Double, "an integer", false);
    if (place < 0)
        return std::nullopt;
    const double d = valueAt(place).toDouble();
    if (!isWhole(d)) {
        fail(QStringLiteral("\"%1\" is not an integer").arg(key));
        return std::nullopt;
    }
    return static_cast<qint64>(d);
}

qint64 JsonReader::optInt(const QString &key, qint64 fallback)
{
    return maybeInt(key).value_or(fallback);
}

std::optional<double> JsonReader::maybeReal(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Double, "a number", false);
    if (place < 0)
        return std::nullopt;
    return valueAt(place).toDouble();
}

double JsonReader::optReal(const QString &key, double fallback)
{
    return maybeReal(key).value_or(fallback);
}

bool JsonReader::optBool(const QString &key, bool fallback)
{
    const qsizetype place = find(key, QJsonValue::Bool, "a boolean", false);
    return place < 0 ? fallback : valueAt(place).toBool();
}

// An empty result can mean missing, null, failed or really empty; has() and ok() tell these apart.
QJsonObject JsonReader::optObject(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Object, "an object", false);
    return place < 0 ? QJsonObject() : valueAt(place).toObject();
}

QJsonArray JsonReader::optArray(const QString &key)
{
    const qsizetype place = find(key, QJsonValue::Array, "a list", false);
    return place < 0 ? QJsonArray() : valueAt(place).toArray();
}
