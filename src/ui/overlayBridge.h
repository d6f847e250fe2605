#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// Says done() once; a coroutine waits for it with qCoro(waiter, &OverlayWaiter::done). (A signal
// that may come in bursts must not be awaited directly: each emission resumes the waiter.)
class OverlayWaiter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    void finish(const QString &text)
    {
        if (m_finished)
            return;
        m_finished = true;
        emit done(text);
    }
    bool finished() const { return m_finished; }

signals:
    void done(const QString &text);

private:
    bool m_finished = false;
};

// The bridge between code that opens dialogs and the overlay host of the window, on which every
// dialog and sheet opens (over the whole window, never inside a screen).
//
// open() asks the host to show a dialog of a kind and returns its id at once; the host reports
// the dialog's answer with answer() when it closes ("" when the barrier or close() closed it),
// and result() waits for that answer. Without a host, a dialog closes at once with no answer.
class OverlayBridge : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The dialogs and sheets of the kit that the overlay host holds; code names them by kind,
    // never by text (kindName is the host's key).
    enum class Kind { Info, YesNo, Loading, LoadingDtb, Number, Conus, Pin, LanguageSheet, MasterSheet, Update };
    Q_ENUM(Kind)
    static QString kindName(Kind kind);

    // No default argument: QML must take the shared instance through create().
    explicit OverlayBridge(QObject *parent);
    static OverlayBridge *instance();
    static OverlayBridge *create(QQmlEngine *, QJSEngine *);

    // kind: a dialog of the kit ("info", "yesNo", "loading", "loadingDtb") or the address of a
    // QML file whose root is an OverlayPopup. A barrier-dismissible dialog closes, with no
    // answer, on a tap outside it or on Escape.
    Q_INVOKABLE int open(const QString &kind, const QVariantMap &properties = {}, bool barrierDismissible = true);
    // A dialog or sheet of the kit, by kind.
    Q_INVOKABLE int openKind(OverlayBridge::Kind kind, const QVariantMap &properties = {}, bool barrierDismissible = true);
    // Closes a dialog that is still open, with no answer.
    Q_INVOKABLE void close(int id);
    Q_INVOKABLE bool isOpen(int id) const;
    // The host reports that a dialog closed with an answer ("" for none).
    Q_INVOKABLE void answer(int id, const QString &answer);

    // The answer of a dialog: at once when it already closed, otherwise when it closes.
    QCoro::Task<QString> result(int id);
    // Opens and waits for the answer.
    QCoro::Task<QString> ask(QString kind, QVariantMap properties, bool barrierDismissible);
    QCoro::Task<QString> ask(Kind kind, QVariantMap properties, bool barrierDismissible);

    // The ids of the dialogs that are open, oldest first.
    QList<int> openIds() const;

signals:
    void openRequested(int id, const QString &kind, const QVariantMap &properties, bool barrierDismissible);
    void closeRequested(int id);
    void answered(int id, const QString &answer);

private:
    QList<int> m_open;
    QHash<int, QString> m_answers;
    QHash<int, QPointer<OverlayWaiter>> m_waiters;
    int m_nextId = 0;
};
