#pragma once

#include <QLoggingCategory>

// The shell's categories: start-up, the home shell and the root.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
