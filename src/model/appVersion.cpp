#include "appVersion.h"

#include "jsonReader.h"

std::optional<AppVersion> AppVersion::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("AppVersion"));
    AppVersion v;
    v.platform = r.text(QStringLiteral("platform"));
    v.version = r.text(QStringLiteral("version"));
    r.maybeText(QStringLiteral("trackViewUrl"));
    v.force = r.boolean(QStringLiteral("force"));
    if (!r.report(error))
        return std::nullopt;
    return v;
}
