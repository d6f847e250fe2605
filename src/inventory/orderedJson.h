#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A JSON object or list written with its keys in the order they were added (QJsonObject sorts
// them). The inventory records write their bodies with it, since the service's forms name the
// order of their keys.
class OrderedJson
{
public:
    static OrderedJson object();
    static OrderedJson list();

    bool isObject() const { return m_isObject; }

    // An object's next key; the value written as it stands (null, numbers, texts, Qt's own
    // objects and lists).
    OrderedJson &add(const QString &key, const QJsonValue &value);
    OrderedJson &add(const QString &key, const OrderedJson &value);
    // A list's next element.
    OrderedJson &append(const QJsonValue &value);
    OrderedJson &append(const OrderedJson &value);

    // The compact JSON text.
    QByteArray toJson() const;
    // The same read back (its keys then sorted): for reading values, never for writing.
    QJsonValue toValue() const;
    // An object's keys in their order; a list's element count as size().
    QStringList keys() const;
    qsizetype size() const { return m_items.size(); }

private:
    bool m_isObject = true;
    QList<QPair<QString, QByteArray>> m_items; // key (empty in a list) and its value's JSON text
};
