/*
 * Hands out the installed device, or a plain MenuDevice whose defaults report no role.
 */
#include "menuSeams.h"

namespace {
MenuDevice *installedDevice = nullptr;

MenuDevice &noDevice()
{
    static MenuDevice none;
    return none;
}
} // namespace

MenuDevice &MenuDevice::instance()
{
    return installedDevice ? *installedDevice : noDevice();
}

void MenuDevice::install(MenuDevice *device)
{
    installedDevice = device;
}
