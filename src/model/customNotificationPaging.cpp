/*
 * Reads one page of notifications out of a reply object and requests such pages, twenty
 * notifications at a time.
 */
#include "customNotificationPaging.h"

#include "jsonReader.h"
#include "request.h"

std::optional<CustomNotificationPaging> CustomNotificationPaging::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("CustomNotificationPaging"));
    CustomNotificationPaging p;
    p.paging = Paging::read(r, QStringLiteral("paging"));
    p.items = r.list<CustomNotification>(QStringLiteral("items"), &CustomNotification::fromJson);
    // Checked only after both fields were read, so a page with a bad field is dropped whole
    // instead of being given half filled.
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
