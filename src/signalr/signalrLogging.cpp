/*
 * Defines the logging category that the hub client's diagnostics go through.
 */
#include "signalrLogging.h"

Q_LOGGING_CATEGORY(lcSignalr, "vurn.signalr")
