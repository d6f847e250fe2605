/*
 * Defines the two logging categories that the card link's code prints under.
 */
#include "cardlinkLogging.h"

Q_LOGGING_CATEGORY(lcCardLink, "vurn.cardlink")
Q_LOGGING_CATEGORY(lcCardLinkNet, "vurn.cardlink.net")
