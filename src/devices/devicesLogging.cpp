/*
 * Defines the device area's logging categories, whose shared prefix lets one rule filter them.
 */
#include "devicesLogging.h"

Q_LOGGING_CATEGORY(lcDevices, "vurn.devices")
Q_LOGGING_CATEGORY(lcDeviceHub, "vurn.devices.hub")
Q_LOGGING_CATEGORY(lcChefHub, "vurn.devices.chefhub")
Q_LOGGING_CATEGORY(lcLocalService, "vurn.devices.localservice")
