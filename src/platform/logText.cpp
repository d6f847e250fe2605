#include "logText.h"

#include <QRegularExpression>

namespace LogText {

QString withoutSecrets(const QString &text)
{
    static const QRegularExpression secret(QStringLiteral("(password=)[^&#\\s]*"), QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return text;
    QString out = text;
    return out.replace(secret, QStringLiteral("\\1***"));
}

} // namespace LogText
