#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace Utils {

// The schemes that links may open: web pages, mail, telephone, and the deep links of the
// payment apps.
const QStringList &allowedLinkSchemes();

// The address a text opens: a web, mail or telephone address or a payment app's deep link
// (the scheme in any case); a bare telephone number ("+976 9911-2233") as a "tel:" address.
// Nothing for any other text.
std::optional<QUrl> linkFor(const QString &text);

// Opens the text with the platform's link opener and waits for it; true when the opener took
// it. An empty text does nothing; a text that is not an allowed link is refused with the info
// dialog "link_not_allowed".
QCoro::Task<bool> launchURL(QString text);

} // namespace Utils
