/*
 * Runs a catalogue request under the loading overlay and turns a missing result into a failed
 * envelope; askThenSend puts a yes/no question in front of the same path.
 */
#include "overlaySend.h"

namespace OverlaySend {
namespace {
MyResult silentFailure()
{
    return MyResult::error(QString(QLatin1String("")));
}
} // namespace

QCoro::Task<MyResult> send(RequestCall call, LoadingRequestOptions options)
{
    // Named first: no temporary lives across the co_await.
    QCoro::Task<std::optional<MyResult>> shown = showLoadingWithRequest(std::move(call), options);
    const std::optional<MyResult> reply = co_await std::move(shown);
    co_return reply ? *reply : silentFailure();
}

QCoro::Task<MyResult> askThenSend(YesNoDialogOptions question, RequestCall call)
{
    QCoro::Task<DialogAnswer> asked = Dialogs::instance().showYesNo(question);
    const DialogAnswer answer = co_await std::move(asked);
    // Any other answer ends here, before the call is handed on, so nothing is sent.
    if (answer != DialogAnswer::yes)
        co_return silentFailure();
    QCoro::Task<MyResult> sending = send(std::move(call));
    co_return co_await std::move(sending);
}
} // namespace OverlaySend
