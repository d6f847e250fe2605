#pragma once

#include "loadingOverlay.h"
#include "myResult.h"

#include <optional>
#include <qcoro/qcorotask.h>

// A call sent under the loading overlay, as the reply a view model's run() takes: the overlay
// shows the call and tells a failure itself (with the service's text); the reply of a failure
// says only that the call failed.
inline QCoro::Task<MyResult> overlaidCall(RequestCall call)
{
    auto sending = showLoadingWithRequest(std::move(call));
    const std::optional<MyResult> reply = co_await std::move(sending);
    co_return reply ? *reply : MyResult::error(QString());
}
