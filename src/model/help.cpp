/*
 * Reads support topics and their steps from JSON, writes a step back and builds the call that asks
 * for the topics. A topic is read in two stages, first its name and then its items, and a failure
 * in either one fails the whole topic.
 */
#include "help.h"

#include "jsonReader.h"
#include "request.h"

std::optional<HelpItem> HelpItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("HelpItem"));
    HelpItem item;
    item.note = r.text(QStringLiteral("note"));
    item.imgUrl = r.maybeText(QStringLiteral("imgUrl"));
    if (!r.report(error))
        return std::nullopt;
    return item;
}

QJsonObject HelpItem::toJson() const
{
    // A step without a picture is written with a JSON null, so the key is present either way.
    return QJsonObject{
        {QStringLiteral("note"), note},
        {QStringLiteral("imgUrl"), imgUrl ? QJsonValue(*imgUrl) : QJsonValue(QJsonValue::Null)},
    };
}

std::optional<Help> Help::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Help"));
    Help help;
    help.name = r.text(QStringLiteral("name"));
    if (!r.report(error))
        return std::nullopt;
    // The items report into a local text, which is passed on with the topic's prefix only when the
    // caller gave somewhere to put it.
    QString why;
    auto items = itemsMapToJson(json.value(QStringLiteral("items")), &why);
    if (!items) {
        if (error)
            *error = QStringLiteral("Help: items: ") + why;
        return std::nullopt;
    }
    help.items = std::move(*items);
    return help;
}

std::optional<QList<HelpItem>> Help::itemsMapToJson(const QJsonValue &value, QString *error)
{
    if (value.isUndefined() || value.isNull())
        return QList<HelpItem>();
    // The reader works on an object, so the bare value is wrapped under a key of its own to reuse
    // the list reading.
    JsonReader r(QJsonObject{{QStringLiteral("items"), value}});
    QList<HelpItem> items = r.list<HelpItem>(QStringLiteral("items"), &HelpItem::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return items;
}

QCoro::Task<MyResult> Help::request()
{
    return Utils::request(myUrl(QStringLiteral("helps")));
}
