/*
 * Defines the category declared in the header; its messages are filtered under "vurn.shell".
 */
#include "shellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "vurn.shell")
