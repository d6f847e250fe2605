#pragma once

#include <QString>

namespace LogText {
// The text with the value of every secret query or form parameter (any case) replaced by "***":
// "password", and the sign-in's "code", "code_verifier", "access_token", "refresh_token",
// "id_token" and "client_secret". The HTTP client's own descriptions of a failure may quote the
// whole address, and they go to the log.
QString withoutSecrets(const QString &text);
} // namespace LogText
