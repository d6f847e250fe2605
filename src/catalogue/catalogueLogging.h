#pragma once

#include <QLoggingCategory>

// The catalogue's log: product saves and the daily sale plan.
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
