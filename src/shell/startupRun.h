#pragma once

#include "branchMember.h"

#include <QList>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

// The splash's start-up run: it restores the sign-in, settles the installation's mode from the
// stored mode and the device's roles, loads a kiosk's branch, then moves the splash out of the
// way. It works on the shared objects only (SplashProvider, DeviceHub, DataProvider), so a shell
// that goes away while it runs does not stop it.
namespace StartupRun {

// The pause between the last steps (the splash's logo moves during it).
inline constexpr std::chrono::milliseconds stepPause{700};

// How the run pauses between its last steps: the root's (AppRoot::startupPause) waits on a
// timer; a test hands the root one that holds the run where it likes.
class Pause
{
public:
    virtual ~Pause() = default;
    virtual QCoro::Task<> wait(std::chrono::milliseconds length) = 0;
};

// The pause that waits on a timer.
Pause &timerPause();

// Runs the whole start-up, pausing through the given pause. A run that starts while another is
// running does nothing: the first one ends the splash for both.
QCoro::Task<> run(Pause &pause);
bool isRunning();

// The role whose branch a kiosk sells for: the first kiosk role, else the first role.
std::optional<BranchMember> kioskRole(const QList<BranchMember> &roles);

} // namespace StartupRun
