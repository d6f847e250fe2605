#include "jsonReader.h"

#include <cmath>

namespace {
// A number the readers take as an integer: no fraction, and it fits in 64 bits.
bool isWhole(double d)
{
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.007199254740992e15;
}
} // namespace

bool jsonIsInteger(const QJsonValue &value)
{
    return value.isDouble() && isWhole(value.toDouble());
}

JsonReader::JsonReader(const QJsonObject &object, QString record)
    : m_object(object)
    , m_record(std::move(record))
{
}

void JsonReader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = m_record.isEmpty() ? why : m_record + QStringLiteral(": ") + why;
}

bool JsonReader::report(QString *error) const
{
    if (error && !ok())
        *error = m_error;
    return ok();
}

QJsonObject::const_iterator JsonReader::lookup(const QString &key) const
{
    const qsizetype size = m_object.size();
    if (size > keyTableLimit)
        return m_object.constFind(key);
    if (!m_keysRead) {
        m_keysRead = true;
        qsizetype place = 0;
        for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it, ++place)
            m_keys.append({it.key(), place});
    }
    for (const KeyPlace &entry : m_keys) {
        if (entry.key.size() == key.size() && entry.key == key)
            return m_object.constBegin() + entry.place;
    }
    return m_object.constEnd();
}

bool JsonReader::has(const QString &key) const
{
    const auto it = lookup(key);
    if (it == m_object.constEnd())
        return false;
    return (*it).type() != QJsonValue::Null;
}

QJsonObject::const_iterator JsonReader::find(const QString &key, QJsonValue::Type type, const char *typeName,
                                             bool isRequired)
{
    const auto end = m_object.constEnd();
    if (!ok())
        return end;
    const auto it = lookup(key);
    const QJsonValue::Type found = it == end ? QJsonValue::Undefined : (*it).type();
    if (found == QJsonValue::Undefined || found == QJsonValue::Null) {
        if (isRequired)
            fail(QStringLiteral("\"%1\" is missing").arg(key));
        return end;
    }
    if (found != type) {
        fail(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(typeName)));
        return end;
    }
    return it;
}

QString JsonReader::text(const QString &key)
{
    const auto it = find(key, QJsonValue::String, "text", true);
    return it == m_object.constEnd() ? QString() : (*it).toString();
}

qint64 JsonReader::integer(const QString &key)
{
    const auto it = find(key, QJsonValue::Double, "an integer", true);
    if (it == m_object.constEnd())
        return 0;
    const double d = (*it).toDouble();
    if (!isWhole(d)) {
        fail(QStringLiteral("\"%1\" is not an integer").arg(key));
        return 0;
    }
    return static_cast<qint64>(d);
}

double JsonReader::real(const QString &key)
{
    const auto it = find(key, QJsonValue::Double, "a number", true);
    return it == m_object.constEnd() ? 0 : (*it).toDouble();
}

bool JsonReader::boolean(const QString &key)
{
    const auto it = find(key, QJsonValue::Bool, "a boolean", true);
    return it == m_object.constEnd() ? false : (*it).toBool();
}

QJsonObject JsonReader::object(const QString &key)
{
    const auto it = find(key, QJsonValue::Object, "an object", true);
    return it == m_object.constEnd() ? QJsonObject() : (*it).toObject();
}

QJsonArray JsonReader::array(const QString &key)
{
    const auto it = find(key, QJsonValue::Array, "a list", true);
    return it == m_object.constEnd() ? QJsonArray() : (*it).toArray();
}

QString JsonReader::optText(const QString &key, const QString &fallback)
{
    const auto it = find(key, QJsonValue::String, "text", false);
    return it == m_object.constEnd() ? fallback : (*it).toString();
}

std::optional<QString> JsonReader::maybeText(const QString &key)
{
    const auto it = find(key, QJsonValue::String, "text", false);
    if (it == m_object.constEnd())
        return std::nullopt;
    return (*it).toString();
}

std::optional<qint64> JsonReader::maybeInt(const QString &key)
{
    const auto it = find(key, QJsonValue::Double, "an integer", false);
    if (it == m_object.constEnd())
        return std::nullopt;
    const double d = (*it).toDouble();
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
    const auto it = find(key, QJsonValue::Double, "a number", false);
    if (it == m_object.constEnd())
        return std::nullopt;
    return (*it).toDouble();
}

double JsonReader::optReal(const QString &key, double fallback)
{
    return maybeReal(key).value_or(fallback);
}

bool JsonReader::optBool(const QString &key, bool fallback)
{
    const auto it = find(key, QJsonValue::Bool, "a boolean", false);
    return it == m_object.constEnd() ? fallback : (*it).toBool();
}

QJsonObject JsonReader::optObject(const QString &key)
{
    const auto it = find(key, QJsonValue::Object, "an object", false);
    return it == m_object.constEnd() ? QJsonObject() : (*it).toObject();
}

QJsonArray JsonReader::optArray(const QString &key)
{
    const auto it = find(key, QJsonValue::Array, "a list", false);
    return it == m_object.constEnd() ? QJsonArray() : (*it).toArray();
}
