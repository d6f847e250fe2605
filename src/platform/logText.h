#pragma once

#include <QString>

namespace LogText {
// The text with the value of every "password" query parameter (any case) replaced by "***":
// the HTTP client's own descriptions of a failure may quote the whole address, and they go to
// the log.
QString withoutSecrets(const QString &text);
} // namespace LogText
