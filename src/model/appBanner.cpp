/*
 * Reads home-screen banners and their advertised products from JSON and fetches them from the
 * service. Both readers fill a record field by field and ask the JsonReader once, at the end,
 * whether it may be handed out, so a caller gets a whole record or nothing. The two requests share
 * one address and differ in the form of their result.
 */
#include "appBanner.h"

#include "jsonReader.h"
#include "converters.h"
#include "recordCall.h"
#include "request.h"

std::optional<AppBannerItem> AppBannerItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("AppBannerItem"));
    AppBannerItem item;
    item.title = r.text(QStringLiteral("title"));
    item.subTitle = r.optText(QStringLiteral("subTitle"));
    item.price = r.real(QStringLiteral("price"));
    item.discountedPrice = r.real(QStringLiteral("discountedPrice"));
    item.imgUrl = r.optText(QStringLiteral("imgUrl"));
    if (!r.report(error))
        return std::nullopt;
    return item;
}

std::optional<AppBanner> AppBanner::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("AppBanner"));
    AppBanner banner;
    banner.title = r.text(QStringLiteral("title"));
    banner.note = r.optText(QStringLiteral("note"));
    banner.imgUrl = r.text(QStringLiteral("imgUrl"));
    // Each element goes through AppBannerItem::fromJson, which ends in the same whole-or-nothing
    // way.
    banner.items = r.list<AppBannerItem>(QStringLiteral("items"), &AppBannerItem::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return banner;
}

QCoro::Task<MyResult> AppBanner::request()
{
    return Utils::request(myUrl(QStringLiteral("banners")));
}

QCoro::Task<Result<QList<AppBanner>>> AppBanner::requestList()
{
    return Utils::requestRecord<QList<AppBanner>>(myUrl(QStringLiteral("banners")), {}, &dataToAppBanners);
}
