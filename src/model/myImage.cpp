/*
 * Reads a named image from JSON and fetches the service's icons, either as the plain reply or as a
 * list built from the same address by dataToMyImages.
 */
#include "myImage.h"

#include "converters.h"
#include "jsonReader.h"
#include "recordCall.h"
#include "request.h"

std::optional<MyImage> MyImage::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MyImage"));
    MyImage image;
    image.name = r.text(QStringLiteral("name"));
    image.url = r.text(QStringLiteral("url"));
    if (!r.report(error))
        return std::nullopt;
    return image;
}

QCoro::Task<MyResult> MyImage::requestSvgs()
{
    return Utils::request(myUrl(QStringLiteral("svgs")));
}

QCoro::Task<Result<QList<MyImage>>> MyImage::requestSvgList()
{
    return Utils::requestRecord<QList<MyImage>>(myUrl(QStringLiteral("svgs")), {}, &dataToMyImages);
}
