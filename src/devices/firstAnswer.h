#pragma once

#include "lifetime.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

// Tells how one play of a sound ends: an empty text when it plays, or why not. The first answer
// counts; later ones are ignored. Shared by the program's player and the media module's, which
// run a play the same way: a new play ends the one still waiting (start()), then waits for its
// own answer (outcome()).
class FirstAnswer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::optional<QString> verdict() const { return m_verdict; }

    void decide(const QString &why)
    {
        if (m_verdict)
            return;
        m_verdict = why;
        emit decided(why);
    }

    // The watch of a new play, a child of its player, kept in current: the play still waiting
    // there ends, this sound taking its place.
    static FirstAnswer *start(QPointer<FirstAnswer> &current, QObject *player)
    {
        if (current)
            current->decide(QStringLiteral("another sound took its place"));
        auto *watch = new FirstAnswer(player);
        current = watch;
        return watch;
    }

    // The play in current, if any, ends as closed: its watch leaves the player being closed and
    // goes once the play's wait has its answer (deleted with its player instead, the watch
    // would take the wait's only way of waking with it).
    static void close(QPointer<FirstAnswer> &current)
    {
        if (!current)
            return;
        current->setParent(nullptr);
        current->decide(QStringLiteral("the player was closed"));
    }

    // The play's answer, waited for at most bound (every road of a play decides before; the
    // bound is a guard of its own). The watch is let go once it answered.
    static QCoro::Task<QString> outcome(FirstAnswer *watch, std::chrono::milliseconds bound)
    {
        std::optional<QString> verdict = watch->verdict();
        if (!verdict) {
            auto decided = Lifetime::whileAlive(watch, qCoro(watch, &FirstAnswer::decided, bound));
            const std::optional<std::optional<QString>> waited = co_await std::move(decided);
            if (!waited)
                co_return QStringLiteral("the player was closed");
            verdict = waited->value_or(QStringLiteral("the sound did not start in time"));
            watch->decide(*verdict);
        }
        watch->deleteLater();
        co_return *verdict;
    }

signals:
    void decided(const QString &why);

private:
    std::optional<QString> m_verdict;
};
