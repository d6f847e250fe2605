#include "jsonReader.h"

#include <cmath>

bool jsonIsInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.007199254740992e15;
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

bool JsonReader::has(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !v.isNull();
}

static const QJsonValue none(QJsonValue::Undefined);

static bool matches(const QJsonValue &v, QJsonValue::Type type)
{
    return v.type() == type;
}

QJsonValue JsonReader::required(const QString &key, QJsonValue::Type type, const char *typeName)
{
    if (!ok())
        return none;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull()) {
        fail(QStringLiteral("\"%1\" is missing").arg(key));
        return none;
    }
    if (!matches(v, type)) {
        fail(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(typeName)));
        return none;
    }
    return v;
}

QJsonValue JsonReader::optional(const QString &key, QJsonValue::Type type, const char *typeName)
{
    if (!ok())
        return none;
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return none;
    if (!matches(v, type)) {
        fail(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(typeName)));
        return none;
    }
    return v;
}

QString JsonReader::text(const QString &key)
{
    return required(key, QJsonValue::String, "text").toString();
}

qint64 JsonReader::integer(const QString &key)
{
    const QJsonValue v = required(key, QJsonValue::Double, "an integer");
    if (v.isUndefined())
        return 0;
    if (!jsonIsInteger(v)) {
        fail(QStringLiteral("\"%1\" is not an integer").arg(key));
        return 0;
    }
    return static_cast<qint64>(v.toDouble());
}

double JsonReader::real(const QString &key)
{
    return required(key, QJsonValue::Double, "a number").toDouble();
}

bool JsonReader::boolean(const QString &key)
{
    return required(key, QJsonValue::Bool, "a boolean").toBool();
}

QJsonObject JsonReader::object(const QString &key)
{
    return required(key, QJsonValue::Object, "an object").toObject();
}

QJsonArray JsonReader::array(const QString &key)
{
    return required(key, QJsonValue::Array, "a list").toArray();
}

QString JsonReader::optText(const QString &key, const QString &fallback)
{
    return maybeText(key).value_or(fallback);
}

std::optional<QString> JsonReader::maybeText(const QString &key)
{
    const QJsonValue v = optional(key, QJsonValue::String, "text");
    if (v.isUndefined())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> JsonReader::maybeInt(const QString &key)
{
    const QJsonValue v = optional(key, QJsonValue::Double, "an integer");
    if (v.isUndefined())
        return std::nullopt;
    if (!jsonIsInteger(v)) {
        fail(QStringLiteral("\"%1\" is not an integer").arg(key));
        return std::nullopt;
    }
    return static_cast<qint64>(v.toDouble());
}

qint64 JsonReader::optInt(const QString &key, qint64 fallback)
{
    return maybeInt(key).value_or(fallback);
}

std::optional<double> JsonReader::maybeReal(const QString &key)
{
    const QJsonValue v = optional(key, QJsonValue::Double, "a number");
    if (v.isUndefined())
        return std::nullopt;
    return v.toDouble();
}

double JsonReader::optReal(const QString &key, double fallback)
{
    return maybeReal(key).value_or(fallback);
}

bool JsonReader::optBool(const QString &key, bool fallback)
{
    const QJsonValue v = optional(key, QJsonValue::Bool, "a boolean");
    return v.isUndefined() ? fallback : v.toBool();
}

QJsonObject JsonReader::optObject(const QString &key)
{
    return optional(key, QJsonValue::Object, "an object").toObject();
}

QJsonArray JsonReader::optArray(const QString &key)
{
    return optional(key, QJsonValue::Array, "a list").toArray();
}
