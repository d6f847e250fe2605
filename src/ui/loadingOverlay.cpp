/*
 * Runs service calls, card sales and reader searches as coroutines under a loading overlay and
 * turns their outcome into a result and a visible state. The show functions open an overlay
 * through OverlayBridge, keep its id, set the shared Loading object, await the call and then close
 * the overlay or leave it up with a message. The ids of open overlays sit in one list, from which
 * closeLoadingDialog picks its target. An overlay can close during an await, so its id is tested
 * again before the code relies on it being open.
 */
#include "loadingOverlay.h"

#include "dialogs.h"
#include "dtbLink.h"
#include "lang.h"
#include "overlayBridge.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QTimer>
#include <exception>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

Q_LOGGING_CATEGORY(lcLoading, "vurn.ui.loading")

namespace {
// The loading overlays that are open, oldest first; closeLoadingDialog closes only these.
QList<int> &loadingIds()
{
    static QList<int> ids;
    return ids;
}

void forgetClosed()
{
    auto &ids = loadingIds();
    // An overlay the user closes leaves its id behind in the list, so stale ids are dropped before
    // the list is read or extended.
    ids.removeIf([](int id) { return !OverlayBridge::instance()->isOpen(id); });
}

int openOverlay(OverlayBridge::Kind kind, bool barrierDismissible)
{
    forgetClosed();
    const int id = OverlayBridge::instance()->openKind(kind, {}, barrierDismissible);
    // An id goes on the list only if its overlay is open at this point, so one that never opened
    // cannot become the target of closeLoadingDialog.
    if (OverlayBridge::instance()->isOpen(id))
        loadingIds().append(id);
    return id;
}

QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// The overlay's pauses are short and are promised to the user: a precise timer, never early.
QCoro::Task<> pause(int ms)
{
    if (ms <= 0)
        co_return;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Waits until the user asks to send again (true) or the overlay closes (false).
QCoro::Task<bool> retryOrClose(int id)
{
    auto *overlay = OverlayBridge::instance();
    auto *model = LoadingOverlay::instance();
    if (!overlay->isOpen(id))
        co_return false;
    // One waiter joins two signals into a single awaitable. It is also the context of both
    // connections, so they end when it is deleted.
    auto *waiter = new OverlayWaiter(model);
    QObject::connect(model, &LoadingOverlay::retryRequested, waiter, [waiter] { waiter->finish(QStringLiteral("retry")); });
    QObject::connect(overlay, &OverlayBridge::answered, waiter, [waiter, id](int closed) {
        if (closed == id)
            waiter->finish(QStringLiteral("closed"));
    });
    const QString what = co_await qCoro(waiter, &OverlayWaiter::done);
    waiter->deleteLater();
    co_return what == QLatin1String("retry");
}
} // namespace

LoadingTimings &loadingTimings()
{
    static LoadingTimings timings;
    return timings;
}

LoadingOverlay::LoadingOverlay(QObject *parent)
    : QObject(parent)
{
}

LoadingOverlay *LoadingOverlay::instance()
{
    static LoadingOverlay *object = [] {
        auto *o = new LoadingOverlay(nullptr);
        // C++ code keeps using this object through instance(), so the QML engine must not take
        // ownership and delete it.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

LoadingOverlay *LoadingOverlay::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void LoadingOverlay::setRetryButton(bool visible)
{
    if (m_retryButton == visible)
        return;
    m_retryButton = visible;
    emit changed();
}

void LoadingOverlay::retry()
{
    if (!m_retryButton)
        return;
    emit retryRequested();
}

QCoro::Task<int> showLoadingDialog(bool barrierDismissible, QString text, LoadingType type)
{
    const int id = openOverlay(OverlayBridge::Kind::Loading, barrierDismissible);
    auto *loading = Loading::instance();
    loading->setType(type);
    loading->setMessage(text);
    co_return id;
}

QCoro::Task<> closeLoadingDialog(std::optional<int> id)
{
    co_await pause(loadingTimings().closeDelayMs);
    // The shared state is cleared even if no overlay is left to close; the list is pruned after
    // the pause because an overlay may have closed meanwhile.
    Loading::instance()->clear();
    forgetClosed();
    int target = 0;
    if (id)
        target = *id;
    else if (!loadingIds().isEmpty())
        target = loadingIds().constLast();
    if (target != 0 && loadingIds().contains(target))
        OverlayBridge::instance()->close(target);
}

QCoro::Task<std::optional<MyResult>> showLoadingWithRequest(RequestCall call, LoadingRequestOptions options)
{
    auto *loading = Loading::instance();
    std::optional<int> id;
    if (options.showLoading) {
        loading->setCloseButton();
        id = co_await showLoadingDialog(options.isBarrierDismissible, options.text);
    }

    MyResult result;
    bool threw = false;
    try {
        if (!call)
            throw std::logic_error("no request to run");
        result = co_await call();
    } catch (...) {
        threw = true;
        result = MyResult::error(exceptionText(std::current_exception()));
        qCWarning(lcLoading) << "the request threw:" << *result.message;
    }

    if (result.status) {
        if (id)
            co_await closeLoadingDialog(*id);
        co_return result;
    }

    // The suffix belongs to the "false" fallback alone, as + binds tighter than ?:, and an
    // envelope's own message is shown unchanged.
    const QString text = result.message ? *result.message : QStringLiteral("false") + LoadingTexts::statusSuffix;
    if (options.showLoading) {
        loading->setData(text, LoadingType::error, true);
        // The user closed the spinner before the answer: the failure still shows.
        if (!OverlayBridge::instance()->isOpen(*id))
            openOverlay(OverlayBridge::Kind::Loading, true);
    } else if (threw) {
        // Without an overlay, only a call that threw gets a dialog; a failed envelope reaches the
        // caller as nullopt and nothing is shown here.
        Dialogs::instance().showInfoDialog(text);
    }
    co_return std::nullopt;
}

LoadingAnswer loadingAnswerOf(const QString &word)
{
    if (word == QLatin1String("close"))
        return LoadingAnswer::closed;
    if (word == QLatin1String("cancel"))
        return LoadingAnswer::cancelled;
    return LoadingAnswer::none;
}

QCoro::Task<int> showLoadingDialogDtb()
{
    const int id = openOverlay(OverlayBridge::Kind::LoadingDtb, false);
    // Closed with "cancel": the reader stops waiting for the card.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(OverlayBridge::instance(), &OverlayBridge::answered, OverlayBridge::instance(),
                                   [id, connection](int closed, const QString &answer) {
                                       if (closed != id)
                                           return;
                                       // The handler needs its own connection handle to end
                                       // itself, and that handle exists only after connect
                                       // returns, hence the shared holder that both sides see.
                                       QObject::disconnect(*connection);
                                       if (loadingAnswerOf(answer) == LoadingAnswer::cancelled)
                                           DtbLink().doCancelCardRead();
                                   });
    if (!OverlayBridge::instance()->isOpen(id))
        QObject::disconnect(*connection);
    auto *loading = Loading::instance();
    loading->setType(LoadingType::loading);
    loading->setMessage(LoadingTexts::cardPrompt);
    co_return id;
}

QCoro::Task<CardSaleResult> showLoadingWithDtb(CardSaleCall call, CardSaleRecord record)
{
    auto *loading = Loading::instance();
    auto *overlay = OverlayBridge::instance();
    auto *model = LoadingOverlay::instance();
    loading->setCloseButton();
    model->setRetryButton(false);

    int id = co_await showLoadingDialogDtb();

    // The cancel button shows after a while; the timer ends when it fires or its overlay closes.
    if (overlay->isOpen(id)) {
        // The timer is the context of both connections, so deleting it removes them whichever
        // event comes first; after an early close the cancel button is not switched on.
        auto *timer = new QTimer(model);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
        timer->setInterval(loadingTimings().cancelButtonDelayMs);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, loading] {
            loading->setCancelButton(true);
            timer->deleteLater();
        });
        QObject::connect(overlay, &OverlayBridge::answered, timer, [timer, id](int closed) {
            if (closed != id)
                return;
            timer->stop();
            timer->deleteLater();
        });
        timer->start();
    }

    // With the default timings the sale starts after 3000 ms and the cancel button follows at 5500
    // ms, about 2500 ms into the sale.
    co_await pause(loadingTimings().cardStartDelayMs);

    CardSaleResult result;
    try {
        if (!call)
            throw std::logic_error("no card sale to run");
        result.sale = co_await call();
    } catch (...) {
        result.outcome = CardSaleOutcome::refused;
        result.message = exceptionText(std::current_exception());
        loading->setData(result.message, LoadingType::error, true);
        loading->setCancelButton(false);
        co_return result;
    }

    const QString status = result.sale.value(QStringLiteral("status_code")).toString();
    const QString respCode = result.sale.value(QStringLiteral("resp_code")).toString();
    bool cancelledByUser = false;
    // If the overlay closed before the sale returned, its answer tells the cancel button from
    // other ways of closing.
    if (!overlay->isOpen(id)) {
        const QString answer = co_await overlay->result(id);
        cancelledByUser = loadingAnswerOf(answer) == LoadingAnswer::cancelled;
    }

    // Both fields must agree: "true" with "051" goes on to the refusal below. An approval is
    // recorded even if the user pressed cancel, since cancelledByUser is not consulted here.
    if (status == QLatin1String("true") && respCode == QLatin1String("000")) {
        // Approved: the money is taken, so the record must reach the service.
        while (true) {
            MyResult recorded;
            try {
                // A missing record function becomes a failed envelope like any other failure, so
                // the approved sale still reaches the retry step.
                if (!record)
                    throw std::logic_error("no way to record the card sale");
                recorded = co_await record(result.sale);
            } catch (...) {
                recorded = MyResult::error(exceptionText(std::current_exception()));
            }
            if (recorded.status) {
                model->setRetryButton(false);
                if (overlay->isOpen(id))
                    co_await closeLoadingDialog(id);
                result.outcome = CardSaleOutcome::approved;
                result.message.clear();
                co_return result;
            }
            result.message = Lang::get(QStringLiteral("card_sale_not_recorded")) + QLatin1Char('\n') + recorded.messageWS();
            qCWarning(lcLoading) << "an approved card sale was not recorded:" << recorded.messageWS();
            loading->setData(result.message, LoadingType::error, true);
            loading->setCancelButton(false);
            model->setRetryButton(true);
            // Asking for a retry needs an open overlay. If the new one does not open, retryOrClose
            // gives false at once and the sale is returned as notRecorded.
            if (!overlay->isOpen(id))
                id = openOverlay(OverlayBridge::Kind::LoadingDtb, false);
            const bool again = co_await retryOrClose(id);
            model->setRetryButton(false);
            if (!again) {
                result.outcome = CardSaleOutcome::notRecorded;
                co_return result;
            }
            loading->setData(Lang::get(QStringLiteral("card_sale_recording")), LoadingType::loading, false);
        }
    }

    if (status == QLatin1String("true") || status == QLatin1String("ng") || status == QLatin1String("false")) {
        const QJsonValue note = result.sale.value(QStringLiteral("note"));
        // A note from the reader is preferred as the text; without one, a resp_code of "051" gives
        // "051" followed by statusSuffix.
        result.message = note.isString() && !note.toString().isEmpty() ? note.toString()
                                                                       : respCode + LoadingTexts::statusSuffix;
        loading->setData(result.message, LoadingType::error, true);
        loading->setCancelButton(false);
        result.outcome = cancelledByUser ? CardSaleOutcome::cancelled : CardSaleOutcome::refused;
        co_return result;
    }

    // Any other status, including a missing one, which reads as an empty string, counts as no
    // sale.
    if (overlay->isOpen(id))
        co_await closeLoadingDialog(id);
    result.outcome = CardSaleOutcome::cancelled;
    co_return result;
}

QCoro::Task<std::optional<bool>> showLoadingWithDynamic(ReaderSearchCall call, std::function<bool()> readerConnected)
{
    auto *loading = Loading::instance();
    loading->setCloseButton();
    loading->setCancelButton(false);
    const int id = co_await showLoadingDialog(false, LoadingTexts::searchingReader);

    std::optional<bool> found;
    try {
        if (!call)
            throw std::logic_error("no reader search to run");
        found = co_await call();
    } catch (...) {
        loading->setData(exceptionText(std::current_exception()), LoadingType::error, true);
        co_return std::nullopt;
    }

    // This tests whether there is a value at all: a false from the search has one and goes on to
    // the close below. The undecided case leaves the overlay open with its message.
    if (!found) {
        if (readerConnected && readerConnected())
            loading->setData(LoadingTexts::readerConnected, LoadingType::success, true);
        else
            loading->setData(LoadingTexts::readerNotFound, LoadingType::error, true);
        co_return std::nullopt;
    }
    co_await closeLoadingDialog(id);
    // A value leaves this function only as false; a reader that was found looks the same to the
    // caller as an undecided search or a throw.
    if (*found)
        co_return std::nullopt;
    co_return false;
}
