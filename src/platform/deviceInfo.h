#pragma once

#include <QString>

// This installation's identity as the operating system gives it. The program reads it through
// DeviceInfo::instance(); tests install a fake with fixed values.
class DeviceInfo
{
public:
    virtual ~DeviceInfo() = default;

    // The machine's own id: on Linux the systemd machine id (/etc/machine-id), on Windows the
    // machine GUID. Empty when the system has none.
    virtual QString deviceCode() const = 0;
    // The computer's host name.
    virtual QString computerName() const = 0;

    // The installed implementation; the system's one when none is installed.
    static DeviceInfo &instance();
    // Installs an implementation (not owned); null goes back to the system's one.
    static void install(DeviceInfo *info);

    // The first line of a machine-id file, trimmed; empty when it cannot be read or is not a
    // 32-digit hexadecimal id.
    static QString readMachineId(const QString &path);
};
