#pragma once

#include "dialogs.h"
#include "loadingOverlay.h"
#include "myResult.h"

#include <qcoro/qcorotask.h>

// The catalogue sheets' sends as one call a view model runs (ViewModel::run), so that busy and
// error come from the base: the loading overlay tells a failure itself, so a failure it told, or
// a question not answered "yes", ends as a failed envelope without a message (nothing more shows).
namespace OverlaySend {
// The call under the loading overlay: its envelope, or that silent failure.
QCoro::Task<MyResult> send(RequestCall call, LoadingRequestOptions options = {});
// The yes/no question, then on "yes" the call under the loading overlay.
QCoro::Task<MyResult> askThenSend(YesNoDialogOptions question, RequestCall call);
} // namespace OverlaySend
