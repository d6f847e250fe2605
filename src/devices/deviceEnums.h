#pragma once

#include "enums.h"

#include <QObject>

// Enumerations of the devices area; they travel and are stored as their zero-based index.
namespace DeviceEnums {
Q_NAMESPACE

// JSON key "platform" of a device.
enum class DevicePlatform { android, iOS, macOS, windows, web, other };
Q_ENUM_NS(DevicePlatform)

// JSON key "memberType" of a role.
enum class BranchMemberType { chef, manager, kiosk, waiter, none };
Q_ENUM_NS(BranchMemberType)

// The network state as the platform's connectivity watcher reports it; only none against any
// other kind matters to the program.
enum class Connectivity { none, wifi, ethernet, mobile, vpn, bluetooth, other };
Q_ENUM_NS(Connectivity)
} // namespace DeviceEnums

using DeviceEnums::BranchMemberType;
using DeviceEnums::Connectivity;
using DeviceEnums::DevicePlatform;

// The mode a role's type selects: chef, manager, kiosk and waiter their own, none the user mode.
inline AppMode appModeOf(BranchMemberType type)
{
    switch (type) {
    case BranchMemberType::chef: return AppMode::chef;
    case BranchMemberType::manager: return AppMode::manager;
    case BranchMemberType::kiosk: return AppMode::kiosk;
    case BranchMemberType::waiter: return AppMode::waiter;
    case BranchMemberType::none: return AppMode::user;
    }
    return AppMode::user;
}
