/*
 * Masks the values of secret parameters, with a cheap word test before the full pattern.
 */
#include "logText.h"

#include <QRegularExpression>

namespace LogText {

QString withoutSecrets(const QString &text)
{
    // The lookbehind spares longer names: barcode=12 stays, while in code=12&state=3 only the 12
    // is masked.
    static const QRegularExpression secret(
        QStringLiteral("((?<![A-Za-z0-9_])(?:password|code|code_verifier|access_token|refresh_token|id_token|client_secret)=)[^&#\\s]*"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hint(QStringLiteral("password|code|token|secret"), QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(hint))
        return text;
    QString out = text;
    return out.replace(secret, QStringLiteral("\\1***"));
}

} // namespace LogText
