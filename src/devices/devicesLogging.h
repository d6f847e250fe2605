#pragma once

#include <QLoggingCategory>

// The device area's categories. No PIN, password or token is ever written to them.
Q_DECLARE_LOGGING_CATEGORY(lcDevices)
Q_DECLARE_LOGGING_CATEGORY(lcDeviceHub)
Q_DECLARE_LOGGING_CATEGORY(lcChefHub)
Q_DECLARE_LOGGING_CATEGORY(lcLocalService)
