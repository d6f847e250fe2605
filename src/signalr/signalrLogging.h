#pragma once

#include <QLoggingCategory>

// The hub client's diagnostics. Method names, sizes and states only: never a payload, an
// argument or a connection token, which may carry secrets.
Q_DECLARE_LOGGING_CATEGORY(lcSignalr)
