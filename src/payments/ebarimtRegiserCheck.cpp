/*
 * Asks the service about a taxpayer by register number and reads the reply into a record. request
 * names dataToMerchantInfo as the reader of the reply, which in turn uses fromJson and passes a
 * default record for a reply without data.
 */
#include "ebarimtRegiserCheck.h"

#include "jsonReader.h"
#include "recordCall.h"
#include "request.h"
#include "resultData.h"

std::optional<EbarimtRegiserCheck> EbarimtRegiserCheck::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("EbarimtRegiserCheck"));
    EbarimtRegiserCheck out;
    out.found = r.boolean(QStringLiteral("found"));
    out.vatpayer = r.boolean(QStringLiteral("vatpayer"));
    out.citypayer = r.boolean(QStringLiteral("citypayer"));
    out.name = r.text(QStringLiteral("name"));
    // All four keys are read before this check; a failed one yields no record at all.
    if (!r.report(error))
        return std::nullopt;
    return out;
}

QCoro::Task<Result<EbarimtRegiserCheck>> EbarimtRegiserCheck::request(QString regno)
{
    const QUrl url = myUrl(QStringLiteral("merchant/info"), queryOf({{QStringLiteral("regno"), regno}}));
    return Utils::requestRecord<EbarimtRegiserCheck>(url, {}, [](const MyResult &r, QString *why) { return dataToMerchantInfo(r, why); });
}

std::optional<EbarimtRegiserCheck> dataToMerchantInfo(const MyResult &result, QString *error)
{
    return ResultData::one(result, EbarimtRegiserCheck{}, &EbarimtRegiserCheck::fromJson, error);
}
