#pragma once

#include "loading.h"
#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The pauses of the loading overlay, in milliseconds. Tests shorten them.
struct LoadingTimings
{
    // From the end of a call to the close of its overlay.
    int closeDelayMs = 250;
    // From the start of a card sale to the cancel button.
    int cancelButtonDelayMs = 5500;
    // From the card prompt to the start of the sale on the reader.
    int cardStartDelayMs = 3000;
};
LoadingTimings &loadingTimings();

// What the card-reader overlay shows beyond the shared Loading state: the button that sends
// the record of an approved card sale again. The overlay's buttons report here.
class LoadingOverlay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool retryButton READ retryButton NOTIFY changed)

public:
    // No default argument: QML must take the shared instance through create().
    explicit LoadingOverlay(QObject *parent);
    static LoadingOverlay *instance();
    static LoadingOverlay *create(QQmlEngine *, QJSEngine *);

    bool retryButton() const { return m_retryButton; }
    void setRetryButton(bool visible);

    // The overlay's "send again" button.
    Q_INVOKABLE void retry();

signals:
    void changed();
    void retryRequested();

private:
    bool m_retryButton = false;
};

// Options of showLoadingWithRequest.
struct LoadingRequestOptions
{
    // A tap outside the overlay closes it.
    bool isBarrierDismissible = false;
    // False runs the call without any overlay.
    bool showLoading = true;
    // The line under the spinner.
    QString text;
};

using RequestCall = std::function<QCoro::Task<MyResult>()>;

// Runs a service call under the loading overlay. Success closes the overlay after the pause and
// gives the envelope; a failed envelope (or a call that throws) turns the open overlay into an
// error with its text and a close button, and gives nothing.
QCoro::Task<std::optional<MyResult>> showLoadingWithRequest(RequestCall call, LoadingRequestOptions options = {});

// Opens the loading overlay with a state and a text; done once it is open. Gives its id.
QCoro::Task<int> showLoadingDialog(bool barrierDismissible, QString text, LoadingType type = LoadingType::loading);
// After the pause, clears the state and closes the loading overlay opened last (or the one
// given); never another dialog.
QCoro::Task<> closeLoadingDialog(std::optional<int> id = std::nullopt);
// Opens the card-reader overlay with its prompt; its cancel button asks the reader to stop.
QCoro::Task<int> showLoadingDialogDtb();

// How the loading overlay closed: its close button ("close"), its cancel button ("cancel"), or
// otherwise (a tap outside, Escape, closed by code).
enum class LoadingAnswer { none, closed, cancelled };
LoadingAnswer loadingAnswerOf(const QString &word);

// How a card sale under the card-reader overlay ended.
enum class CardSaleOutcome {
    // The processor approved it and the service acknowledged its record.
    approved,
    // The processor approved it, but the record was not acknowledged when the overlay was
    // closed: the sale is in the result, for the caller to keep.
    notRecorded,
    // The processor or the reader refused it; the overlay shows why.
    refused,
    // The user cancelled it at the reader, or the reader gave no sale.
    cancelled,
};

struct CardSaleResult
{
    CardSaleOutcome outcome = CardSaleOutcome::cancelled;
    // The sale as the reader answered it ("status_code", "resp_code", "note", ...).
    QJsonObject sale;
    // The text the overlay showed for a refusal or a failed record.
    QString message;
};

// The sale on the reader, as the payment screen runs it.
using CardSaleCall = std::function<QCoro::Task<QJsonObject>()>;
// Records an approved sale with the service ("databank/bt" for the current order).
using CardSaleRecord = std::function<QCoro::Task<MyResult>(QJsonObject sale)>;

// Runs a card sale under the card-reader overlay and records an approved one. A record that
// fails keeps the overlay open with a "send again" button until the service acknowledges it or
// the overlay is closed.
QCoro::Task<CardSaleResult> showLoadingWithDtb(CardSaleCall call, CardSaleRecord record);

// The search for the card reader: true found and connected, false not, nothing undecided.
using ReaderSearchCall = std::function<QCoro::Task<std::optional<bool>>()>;

// Runs the reader search under the overlay. Nothing from the call shows the reader's state
// (connected: a tick, otherwise not found) and gives nothing; true closes and gives nothing;
// false closes and gives false.
QCoro::Task<std::optional<bool>> showLoadingWithDynamic(ReaderSearchCall call, std::function<bool()> readerConnected);

namespace LoadingTexts {
inline const QString cardPrompt = QStringLiteral("Дохио дугарсны дараа картаа уншуулна уу");
inline const QString searchingReader = QStringLiteral("Төхөөрөмжийг хайж байна");
inline const QString readerConnected = QStringLiteral("Төхөөрөмж амжилттай холбогдлоо");
inline const QString readerNotFound = QStringLiteral("Төхөөрөмж олдсонгүй\nТөхөөрөмжийг асаагаад дахин оролдоно уу");
inline const QString statusSuffix = QStringLiteral("-статустай алдаа.");
} // namespace LoadingTexts
