#pragma once

#include <qcoro/qcorotask.h>

// Push notifications. The desktop program subscribes to no topic, so there is nothing to undo.
namespace FirebaseUtils {
// Leaves the notification topics of the signed-in member: nothing to do on the desktop.
QCoro::Task<> unsubscribe();
} // namespace FirebaseUtils
