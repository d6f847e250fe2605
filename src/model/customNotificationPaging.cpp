#include "customNotificationPaging.h"

#include "jsonReader.h"
#include "request.h"

std::optional<CustomNotificationPaging> CustomNotificationPaging::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("CustomNotificationPaging"));
    CustomNotificationPaging p;
    const QJsonObject paging = r.object(QStringLiteral("paging"));
    if (r.ok()) {
        QString why;
        if (auto read = Paging::fromJson(paging, &why))
            p.paging = *read;
        else
            r.fail(QStringLiteral("paging: %1").arg(why));
    }
    p.items = r.list<CustomNotification>(QStringLiteral("items"), &CustomNotification::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return p;
}

QCoro::Task<MyResult> CustomNotificationPaging::request(int page)
{
    return Utils::request(myUrl(QStringLiteral("notification/paging"),
                                queryOf({{QStringLiteral("page"), QString::number(page)},
                                         {QStringLiteral("count"), QStringLiteral("20")}})),
                          {.returnError = true});
}
