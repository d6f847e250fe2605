/*
 * Asks the service for one page of the public restaurant list and reads such a page from JSON; the
 * two are separate steps, since request hands back the reply envelope without calling fromJson.
 */
#include "masterPublicPaging.h"

#include "jsonReader.h"
#include "request.h"

std::optional<MasterPublicPaging> MasterPublicPaging::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MasterPublicPaging"));
    MasterPublicPaging p;
    p.paging = Paging::read(r, QStringLiteral("paging"));
    p.items = r.list<MasterPublic>(QStringLiteral("items"), &MasterPublic::fromJson);
    // One check after both reads: a failure in either discards the whole page.
    if (!r.report(error))
        return std::nullopt;
    return p;
}

QCoro::Task<MyResult> MasterPublicPaging::request(int page, const QString &search)
{
    return Utils::request(myUrl(QStringLiteral("masters/paging"),
                                queryOf({{QStringLiteral("page"), QString::number(page)},
                                         {QStringLiteral("count"), QStringLiteral("20")},
                                         {QStringLiteral("search"), search}})));
}
