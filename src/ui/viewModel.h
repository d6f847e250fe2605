#pragma once

#include "dialogs.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "myResult.h"
#include "peerResult.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The base of the screens' view models: every screen can bind to busy (a request of the view
// model is under way) and error (the message of its last failed request, shown on screen; empty
// when the last one succeeded or the message was dismissed).
class ViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit ViewModel(QObject *parent = nullptr);

    bool busy() const { return m_running > 0; }
    QString error() const { return m_error; }
    // The screen dismisses the shown message.
    Q_INVOKABLE void clearError() { setError(QString()); }

signals:
    void busyChanged();
    void errorChanged();

protected:
    void setError(const QString &text);
    // One more / one less task under way; busy follows.
    void beginTask();
    void endTask();

    // Runs a request for this view model: busy while it runs, the error cleared when it starts
    // and set to the failure's message when it fails. The reply goes to done only while the view
    // model lives (a reply after the screen closed is dropped).
    template <typename Done>
    void run(QCoro::Task<MyResult> &&task, Done done)
    {
        beginTask();
        setError(QString());
        Lifetime::deliver(std::move(task), this, [this, done = std::move(done)](const MyResult &result) {
            endTask();
            if (!result.status)
                setError(result.messageWS());
            done(result);
        });
    }
    // The same for a call read into a record (Utils::requestRecord): the error is the failure's
    // message.
    template <typename T, typename Done>
    void run(QCoro::Task<Result<T>> &&task, Done done)
    {
        beginTask();
        setError(QString());
        Lifetime::deliver(std::move(task), this, [this, done = std::move(done)](const Result<T> &result) {
            endTask();
            if (!result)
                setError(result.message());
            done(result);
        });
    }

    // Asks the yes/no question and, on "yes", sends the call under the loading overlay (which
    // tells a failure); busy from the question to the answer. Empty when this view model died
    // meanwhile (touch nothing then); false when the answer was not "yes" or the call failed;
    // true when the call succeeded.
    QCoro::Task<std::optional<bool>> confirmAndSend(YesNoDialogOptions question, RequestCall call);

private:
    int m_running = 0;
    QString m_error;
};
