#pragma once

#include "qrScreenModel.h"

// The pairing screen's host over the program's window, device hub and screen stack.
class DevicePairingHost final : public PairingHost
{
    Q_OBJECT

public:
    explicit DevicePairingHost(QObject *parent = nullptr);

    QCoro::Task<> growWindow() override;
    // The device hub has no connection start of its own yet: it reads this device's roles, which
    // the roles' change news then carries to the screen.
    QCoro::Task<> startHub() override;
    QList<AppMode> roleModes() const override;
    void openHome() override;
    // DeviceHub::reqMembers: roles that read replace the held ones and the hub tells of them.
    QCoro::Task<> reloadRoles() override;
};
