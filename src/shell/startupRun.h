#pragma once

#include "branchMember.h"

#include <QList>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The splash's start-up run: it restores the sign-in, settles the installation's mode from the
// stored mode and the device's roles, loads a kiosk's branch, then moves the splash out of the
// way. It works on the shared objects only (SplashProvider, DeviceHub, DataProvider), so a shell
// that goes away while it runs does not stop it.
namespace StartupRun {

// The pause between the last steps (the splash's logo moves during it). Tests replace it.
inline std::function<QCoro::Task<>(std::chrono::milliseconds)> wait;
inline constexpr std::chrono::milliseconds stepPause{700};

// Runs the whole start-up. A run that starts while another is running does nothing: the first
// one ends the splash for both.
QCoro::Task<> run();
bool isRunning();

// The role whose branch a kiosk sells for: the first kiosk role, else the first role.
std::optional<BranchMember> kioskRole(const QList<BranchMember> &roles);

} // namespace StartupRun
