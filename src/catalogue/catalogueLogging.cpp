/*
 * Defines the category object that the header declares, named vurn.catalogue in logging rules.
 */
#include "catalogueLogging.h"

Q_LOGGING_CATEGORY(lcCatalogue, "vurn.catalogue")
