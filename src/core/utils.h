#pragma once

#include "dtbLink.h"
#include "enums.h"

#include <QString>
#include <chrono>
#include <functional>

// A span of time with microsecond precision (arrival times, branch hours, discount hours).
using Duration = std::chrono::microseconds;

// Values that live for the whole process, read and written on the user-interface thread.
// Nothing here is stored; the owners of each value store it themselves.
namespace Utils {
inline AppMode appMode = AppMode::user;
// The order type chosen for the next order, and the one in effect on the menu.
inline OrderType selectedOrderType = OrderType::none;
inline OrderType orderType = OrderType::none;
inline EbarimtType ebarimtBillType = EbarimtType::person;
inline QString posApiCustomerNo;
inline QString posApiCustomerName;
inline Duration arrivalTime{0};
inline QString orderTableNo;
inline QString selectedGroupId;
inline InitType initType = InitType::production;
// The access token, empty when signed out, and the word put before it.
inline QString userToken;
inline QString tokenType = QStringLiteral("Bearer");
inline QString langCode;
// Called by the language sheet with the new code after it stored the choice.
inline std::function<void(const QString &)> onLanguageChanged;
inline int tabIndex = 0;
inline QString supportPhone;
inline QString driveFolderId;
// The window's full-screen flag as last read or set (false until read).
inline bool isFullScreen = false;
// The local service program's version from its last successful answer; empty until known.
inline QString localServiceVersion;

inline bool tokenIsEmpty() { return userToken.isEmpty(); }
} // namespace Utils
