/*
 * Finishes without suspending, so awaiting it costs no wait.
 */
#include "firebaseUtils.h"

namespace FirebaseUtils {
QCoro::Task<> unsubscribe()
{
    co_return;
}
} // namespace FirebaseUtils
