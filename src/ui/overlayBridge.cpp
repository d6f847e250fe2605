#include "overlayBridge.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

Q_LOGGING_CATEGORY(lcOverlay, "vurn.ui.overlay")

namespace {
// Answers are kept for a while for a result() that comes late; older ones are dropped.
constexpr int keptAnswers = 64;
} // namespace

OverlayBridge::OverlayBridge(QObject *parent)
    : QObject(parent)
{
}

OverlayBridge *OverlayBridge::instance()
{
    static OverlayBridge *object = [] {
        auto *o = new OverlayBridge(nullptr);
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

OverlayBridge *OverlayBridge::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

QString OverlayBridge::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Info: return QStringLiteral("info");
    case Kind::YesNo: return QStringLiteral("yesNo");
    case Kind::Loading: return QStringLiteral("loading");
    case Kind::LoadingDtb: return QStringLiteral("loadingDtb");
    case Kind::Number: return QStringLiteral("number");
    case Kind::Conus: return QStringLiteral("conus");
    case Kind::Pin: return QStringLiteral("pin");
    case Kind::LanguageSheet: return QStringLiteral("languageSheet");
    case Kind::MasterSheet: return QStringLiteral("masterSheet");
    case Kind::Update: return QStringLiteral("update");
    }
    return QString();
}

int OverlayBridge::openKind(Kind kind, const QVariantMap &properties, bool barrierDismissible)
{
    return open(kindName(kind), properties, barrierDismissible);
}

int OverlayBridge::open(const QString &kind, const QVariantMap &properties, bool barrierDismissible)
{
    const int id = ++m_nextId;
    m_open.append(id);
    m_answers.remove(id - keptAnswers);
    if (!isSignalConnected(QMetaMethod::fromSignal(&OverlayBridge::openRequested))) {
        qCWarning(lcOverlay) << "no overlay host; the dialog" << kind << "closes at once";
        answer(id, QString());
        return id;
    }
    qCDebug(lcOverlay) << "open" << id << kind;
    emit openRequested(id, kind, properties, barrierDismissible);
    return id;
}

void OverlayBridge::close(int id)
{
    if (!m_open.contains(id))
        return;
    emit closeRequested(id);
    // A host that did not report the close (or none at all) still ends the dialog here.
    if (m_open.contains(id))
        answer(id, QString());
}

bool OverlayBridge::isOpen(int id) const
{
    return m_open.contains(id);
}

void OverlayBridge::answer(int id, const QString &answer)
{
    if (!m_open.removeOne(id))
        return;
    // The answer itself never goes to the log: a sheet answers with what was typed in it (a
    // password among others).
    qCDebug(lcOverlay) << "closed" << id << (answer.isEmpty() ? "without an answer" : "with an answer");
    // An answer someone waits for goes to them and is not kept (it may be a typed password);
    // one nobody waits for yet is kept for a later result().
    if (const QPointer<OverlayWaiter> waiter = m_waiters.take(id))
        waiter->finish(answer);
    else
        m_answers.insert(id, answer);
    emit answered(id, answer);
}

QCoro::Task<QString> OverlayBridge::result(int id)
{
    if (!m_open.contains(id))
        co_return m_answers.value(id);
    QPointer<OverlayWaiter> &slot = m_waiters[id];
    if (!slot)
        slot = new OverlayWaiter(this);
    OverlayWaiter *waiter = slot;
    const QString text = co_await qCoro(waiter, &OverlayWaiter::done);
    waiter->deleteLater();
    co_return text;
}

QCoro::Task<QString> OverlayBridge::ask(QString kind, QVariantMap properties, bool barrierDismissible)
{
    const int id = open(kind, properties, barrierDismissible);
    co_return co_await result(id);
}

QCoro::Task<QString> OverlayBridge::ask(Kind kind, QVariantMap properties, bool barrierDismissible)
{
    return ask(kindName(kind), std::move(properties), barrierDismissible);
}

QList<int> OverlayBridge::openIds() const
{
    return m_open;
}
