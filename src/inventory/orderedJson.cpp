/*
 * Builds JSON text piece by piece so that keys keep the order in which they were added. Values are
 * turned into text as they are added, and toJson() only joins the pieces with commas and the outer
 * brackets.
 */
#include "orderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QByteArray textOf(const QJsonValue &value)
{
    // A one-element list without its brackets: the value's own JSON text.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the number 5 the list reads "[5]", three bytes, and the one byte from position 1 is
    // kept.
    return text.mid(1, text.size() - 2);
}
} // namespace

OrderedJson OrderedJson::object()
{
    return OrderedJson();
}

OrderedJson OrderedJson::list()
{
    OrderedJson out;
    out.m_isObject = false;
    return out;
}

OrderedJson &OrderedJson::add(const QString &key, const QJsonValue &value)
{
    m_items.append({key, textOf(value)});
    return *this;
}

OrderedJson &OrderedJson::add(const QString &key, const OrderedJson &value)
{
    // The nested value is written out now, so later additions to it do not reach this object.
    m_items.append({key, value.toJson()});
    return *this;
}

OrderedJson &OrderedJson::append(const QJsonValue &value)
{
    m_items.append({QString(), textOf(value)});
    return *this;
}

OrderedJson &OrderedJson::append(const OrderedJson &value)
{
    m_items.append({QString(), value.toJson()});
    return *this;
}

QByteArray OrderedJson::toJson() const
{
    QByteArray out = m_isObject ? QByteArrayLiteral("{") : QByteArrayLiteral("[");
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            out += ',';
        // The key goes through textOf as well, which quotes it and escapes special characters. A
        // key added twice is written twice.
        if (m_isObject)
            out += textOf(QJsonValue(m_items.at(i).first)) + ':';
        out += m_items.at(i).second;
    }
    out += m_isObject ? '}' : ']';
    return out;
}

QJsonValue OrderedJson::toValue() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(toJson());
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

QStringList OrderedJson::keys() const
{
    QStringList out;
    if (!m_isObject)
        return out;
    for (const auto &item : m_items)
        out << item.first;
    return out;
}
