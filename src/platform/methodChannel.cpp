/*
 * Finds channels by name in a registry of pointers it does not own, and falls back to a channel
 * that answers each call with an error.
 */
#include "methodChannel.h"

#include <QHash>

namespace {
class MissingChannel final : public MethodChannel
{
public:
    explicit MissingChannel(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    QCoro::Task<Answer> invokeMethod(QString method, QJsonValue) override
    {
        co_return Answer{false, {}, QStringLiteral("%1: no plug-in on this platform for %2").arg(m_name, method)};
    }

private:
    QString m_name;
};

QHash<QString, MethodChannel *> &registry()
{
    static QHash<QString, MethodChannel *> r;
    return r;
}
} // namespace

MethodChannel &MethodChannel::get(const QString &name)
{
    if (auto *c = registry().value(name))
        return *c;
    // One fallback per name, kept for the whole run, so its reference stays valid. It does not
    // turn into a channel registered later; that takes another get().
    static QHash<QString, MissingChannel *> missing;
    auto *&m = missing[name];
    if (!m)
        m = new MissingChannel(name);
    return *m;
}

void MethodChannel::registerChannel(const QString &name, MethodChannel *channel)
{
    if (channel)
        registry().insert(name, channel);
    else
        registry().remove(name);
}

bool MethodChannel::isRegistered(const QString &name)
{
    return registry().contains(name);
}
