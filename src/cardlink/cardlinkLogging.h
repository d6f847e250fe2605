#pragma once

#include <QLoggingCategory>

// The card link's debug output. No token, password, PIN, key or card data is ever printed.
Q_DECLARE_LOGGING_CATEGORY(lcCardLink)
Q_DECLARE_LOGGING_CATEGORY(lcCardLinkNet)
