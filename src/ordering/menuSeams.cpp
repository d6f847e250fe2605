#include "menuSeams.h"

namespace {
MenuDevice *installed = nullptr;

MenuDevice &noDevice()
{
    static MenuDevice none;
    return none;
}
} // namespace

MenuDevice &MenuDevice::instance()
{
    return installed ? *installed : noDevice();
}

void MenuDevice::install(MenuDevice *device)
{
    installed = device;
}
