#pragma once

#include "gadgetListModel.h"
#include "myResult.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

// One step of a support topic: a note with an optional picture.
struct HelpItem
{
    Q_GADGET
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString imgUrl READ imgUrlText)
    Q_PROPERTY(bool hasImage READ hasImage)

public:
    QString note;
    std::optional<QString> imgUrl;

    bool operator==(const HelpItem &) const = default;

    // "note" (text, required), "imgUrl" (text or null).
    static std::optional<HelpItem> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"note", "imgUrl" (text or null)}
    QJsonObject toJson() const;

    QString imgUrlText() const { return imgUrl.value_or(QString()); }
    bool hasImage() const { return imgUrl.has_value() && !imgUrl->isEmpty(); }
};

// A support topic of the support screen.
struct Help
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    // A list QML reads (a QList of records is not one).
    Q_PROPERTY(QVariantList items READ itemsList)

public:
    QVariantList itemsList() const { return toVariantList(items); }
    QString name;
    QList<HelpItem> items;

    bool operator==(const Help &) const = default;

    // "name" (text, required), "items" (a list read by itemsMapToJson; missing gives none).
    static std::optional<Help> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The items of a topic: null or missing gives an empty list; otherwise a JSON array of
    // {"note", "imgUrl"} objects. Anything else, or an item that does not read, fails.
    static std::optional<QList<HelpItem>> itemsMapToJson(const QJsonValue &value, QString *error = nullptr);

    // GET "helps": the support topics.
    static QCoro::Task<MyResult> request();
};
