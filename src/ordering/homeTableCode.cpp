/*
 * Tells a table code from other scanned text by checking host, marker, length and shape in turn.
 */
#include "homeTableCode.h"

#include "appSettings.h"
#include "idShape.h"

#include <QUrl>

std::optional<HomeTableCode> HomeTableCode::read(const QString &text, const QString &webMenuHost)
{
    // Text without a host, such as "abc", yields an empty host, which would equal an empty
    // setting.
    if (webMenuHost.isEmpty())
        return std::nullopt;
    // The address's own host, not a mention of the host somewhere in the text.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().compare(webMenuHost, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QStringList parts = text.trimmed().split(marker);
    // No marker gives one part and two markers give three, so both are refused.
    if (parts.size() != 2)
        return std::nullopt;
    const QString &data = parts.at(1);
    if (data.size() != branchIdLength + tableNoLength)
        return std::nullopt;
    HomeTableCode code;
    // Characters 0 to 35 are the branch id, 36 to 38 the table number.
    code.branchId = data.left(branchIdLength);
    code.tableNo = data.mid(branchIdLength);
    if (!IdShape::isObjectId(code.branchId) || !IdShape::isTableNo(code.tableNo))
        return std::nullopt;
    return code;
}

QString HomeTableCode::configuredHost()
{
    const QString address = AppSettings::instance().webMenuUrl;
    if (address.isEmpty())
        return {};
    return QUrl(address).host();
}
