#pragma once

#include <QLoggingCategory>

// One category per area of the core. No secret (token, password, PIN, key, card data) is ever
// written to any of them.
Q_DECLARE_LOGGING_CATEGORY(lcRequest)
Q_DECLARE_LOGGING_CATEGORY(lcLang)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
