#pragma once

#include "peerResult.h"

#include <QString>

namespace Utils {
// The text the screens show for a failure of the kind, in the current language; a server status
// adds its number ("... (500)"). The words of the HTTP client never reach the screen: the door to
// the main service (Connection::failureOf, Utils::request) logs them and hands on this text.
QString failureText(FailureKind kind, int status = 0);
} // namespace Utils
