#include "masterPublicPaging.h"

#include "jsonReader.h"
#include "request.h"

std::optional<MasterPublicPaging> MasterPublicPaging::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MasterPublicPaging"));
    MasterPublicPaging p;
    const QJsonObject paging = r.object(QStringLiteral("paging"));
    if (r.ok()) {
        QString why;
        if (auto read = Paging::fromJson(paging, &why))
            p.paging = *read;
        else
            r.fail(QStringLiteral("paging: %1").arg(why));
    }
    p.items = r.list<MasterPublic>(QStringLiteral("items"), &MasterPublic::fromJson);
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
