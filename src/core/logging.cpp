/*
 * Defines the logging categories; their dotted names are what filter rules match.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcRequest, "vurn.core.request")
Q_LOGGING_CATEGORY(lcLang, "vurn.core.lang")
Q_LOGGING_CATEGORY(lcSettings, "vurn.core.settings")
Q_LOGGING_CATEGORY(lcStorage, "vurn.core.storage")
