/*
 * Turns free text into a URL to open, or refuses it. launchURL() hands the text to linkFor(),
 * which tries a telephone number first and then a scheme from the allowed list. Just a URL that
 * passes these checks reaches LinkOpener; a refused text leads to a dialog instead.
 */
#include "links.h"

#include "dialogs.h"
#include "lang.h"
#include "linkOpener.h"

#include <QRegularExpression>

namespace Utils {

const QStringList &allowedLinkSchemes()
{
    static const QStringList schemes{
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("tel"),
        // The payment apps' deep links: the fixed order link and the invoice links.
        QStringLiteral("pass"), QStringLiteral("qpay"), QStringLiteral("socialpay"),
        QStringLiteral("socialpay-payment"), QStringLiteral("digipay"), QStringLiteral("hipay"),
        QStringLiteral("toki"),
    };
    return schemes;
}

std::optional<QUrl> linkFor(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;

    // Needs at least three characters after an optional plus, so "911" matches and "12" does not.
    // "+976 9911-2233" becomes "tel:+97699112233".
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9][0-9 \\-]{2,}$"));
    if (phone.match(trimmed).hasMatch()) {
        QString number = trimmed;
        number.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        return QUrl(QStringLiteral("tel:") + number);
    }

    // A text without a scheme is refused, not completed. "localhost:8080" is refused too, as
    // "localhost" counts as its scheme.
    static const QRegularExpression schemeOf(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const auto match = schemeOf.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const QString scheme = match.captured(1).toLower();
    if (!allowedLinkSchemes().contains(scheme))
        return std::nullopt;
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().toLower() != scheme)
        return std::nullopt;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())
        return std::nullopt;
    // A bare scheme such as "pass:" has nothing to open.
    if (url.toString(QUrl::RemoveScheme).isEmpty())
        return std::nullopt;
    return url;
}

QCoro::Task<bool> launchURL(QString text)
{
    if (text.trimmed().isEmpty())
        co_return false;
    const auto url = linkFor(text);
    if (!url) {
        // The dialog is awaited, so the caller gets false only after that call has finished.
        co_await Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("link_not_allowed")));
        co_return false;
    }
    co_return co_await LinkOpener::instance().openUrl(*url);
}

} // namespace Utils
