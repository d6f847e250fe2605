#pragma once

#include "enums.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <optional>

// Reads one JSON object of a peer defensively.
//
// A *required* key must be present with a value of the stated type; a missing key, a null or
// another type fails the read. An *optional* key may be missing or null and then gives the
// stated default; a value of another type fails the read. An *index* is an integer selecting
// an enumeration value; one outside the enumeration fails the read. The first failure is kept
// (with its key) and every later call is harmless, so a reader reads all fields and checks
// ok() once at the end.
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object, QString record = QString());

    // required
    QString text(const QString &key);
    qint64 integer(const QString &key);
    double real(const QString &key);
    bool boolean(const QString &key);
    QJsonObject object(const QString &key);
    QJsonArray array(const QString &key);
    template <typename E>
    E index(const QString &key)
    {
        const qint64 i = integer(key);
        return toEnum<E>(key, i, E{});
    }

    // optional
    QString optText(const QString &key, const QString &fallback = QString());
    std::optional<QString> maybeText(const QString &key);
    qint64 optInt(const QString &key, qint64 fallback = 0);
    std::optional<qint64> maybeInt(const QString &key);
    double optReal(const QString &key, double fallback = 0);
    std::optional<double> maybeReal(const QString &key);
    bool optBool(const QString &key, bool fallback = false);
    QJsonObject optObject(const QString &key);
    QJsonArray optArray(const QString &key);
    template <typename E>
    E optIndex(const QString &key, E fallback)
    {
        const auto i = maybeInt(key);
        return i ? toEnum<E>(key, *i, fallback) : fallback;
    }

    // Money and counts, range-checked. A till holds amounts from 0 to maxMoney (a million
    // million) and counts from 0 to maxCount (a million); a value that is not finite, negative
    // or beyond its limit fails the read with the reason, so a broken price or quantity never
    // reaches a total. Counts read as integers must also be whole.
    static constexpr double maxMoney = 1e12;
    static constexpr qint64 maxCount = 1000000;
    double money(const QString &key);
    double optMoney(const QString &key, double fallback = 0);
    double count(const QString &key);
    qint64 wholeCount(const QString &key);

    // A list of records read element by element with the element's reader; a missing or null
    // list reads as empty; an element that fails fails the whole read.
    template <typename T>
    QList<T> list(const QString &key, const std::function<std::optional<T>(const QJsonObject &, QString *)> &read)
    {
        QList<T> out;
        const QJsonArray items = optArray(key);
        out.reserve(items.size());
        for (qsizetype i = 0; i < items.size() && ok(); ++i) {
            const QJsonValue element = items.at(i);
            if (element.type() != QJsonValue::Object) {
                fail(QStringLiteral("%1[%2] is not an object").arg(key).arg(i));
                break;
            }
            QString why;
            auto item = read(element.toObject(), &why);
            if (!item) {
                fail(QStringLiteral("%1[%2]: %3").arg(key).arg(i).arg(why));
                break;
            }
            out.append(std::move(*item));
        }
        return out;
    }

    bool has(const QString &key) const;
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    void fail(const QString &why);

    // Copies the failure into *error when the caller asked for it; returns ok().
    bool report(QString *error) const;

private:
    template <typename E>
    E toEnum(const QString &key, qint64 i, E fallback)
    {
        if (!ok())
            return fallback;
        if (auto e = enumFromIndex<E>(i))
            return *e;
        fail(QStringLiteral("%1: index %2 is out of range").arg(key).arg(i));
        return fallback;
    }
    // The key's place in the object when the read is still good and the value is present, not
    // null and of the type; -1 otherwise, after failing the read where the rules say so.
    qsizetype find(const QString &key, QJsonValue::Type type, const char *typeName, bool isRequired);
    // The key's place in the object; -1 when the object does not have it.
    qsizetype lookup(const QString &key) const;
    // The value at a place, read in place without a QJsonValue copy.
    QJsonValueConstRef valueAt(qsizetype place) const { return *(m_object.constBegin() + place); }

    // The keys of the object and their places, read in one pass at the first look-up: a record
    // reads most keys of its object, and one pass costs less than one search per key. Objects
    // with more keys than this are searched key by key.
    static constexpr qsizetype keyTableLimit = 64;
    struct KeyPlace
    {
        QString key;
        qsizetype place;
    };

    QJsonObject m_object;
    qsizetype m_size;
    mutable QVarLengthArray<KeyPlace, 24> m_keys;
    mutable bool m_keysRead = false;
    QString m_record;
    QString m_error;
};

// True when a number is finite and within 0 .. limit.
bool inRange(double value, double limit);

// True when a JSON value is a number without a fraction that fits in 64 bits.
bool jsonIsInteger(const QJsonValue &value);

// A field of a record sent to a peer: its value, or null when it has none.
template <typename T>
QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
