#pragma once

#include "homeSeams.h"

#include <QObject>
#include <QPointer>

// The kiosk's idle timeout on the menu screen: a countdown lowered by one second at every tick
// of a one-second tick source, set back to the whole period by every redraw and touch.
//
//   counting  --countdown <= 0, and the order is worth asking about-->  asking
//   asking    --question closed (an answer or none)-->  counting, countdown 10 s less the
//                                                       asking tick's own second
//   asking    --countdown <= -5 s (the sixth tick after the question)-->  cleared: the owner
//                                                       clears the order and closes the question
//
// The ticker only decides; its owner opens and closes the question, clears the order and
// leaves the screen on the signals. Paused, it receives no ticks and none are delivered later.
class IdleTicker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)

public:
    static constexpr int periodMs = 30000;
    static constexpr int tickMs = 1000;
    static constexpr int afterAnswerMs = 10000;
    static constexpr int clearAtMs = -5000;

    // The tick source is not owned; without one (or when it goes away) a QTimer one is made.
    explicit IdleTicker(HomeTicker *source = nullptr, QObject *parent = nullptr);

    void setSource(HomeTicker *source);
    HomeTicker *source() const { return m_source; }

    int countdown() const { return m_countdown; }
    bool asking() const { return m_asking; }
    bool started() const { return m_started; }
    bool paused() const { return m_paused; }

    // Whether the question may be asked when the countdown runs out: the branch takes pickup
    // orders or the cart holds items. The owner keeps it current.
    void setWorthAsking(bool worth) { m_worthAsking = worth; }
    bool worthAsking() const { return m_worthAsking; }

    // Starts the ticks once (asking cleared); later calls change nothing.
    void start();
    // Stops the ticks for good.
    void stop();
    // No ticks until resume(). A ticker not yet started is started first.
    void pause();
    // Ticks again; clearAsking also ends the asking state. A ticker not paused is started.
    void resume(bool clearAsking = false);

    // A redraw or a touch: the whole period again.
    void reset() { setCountdown(periodMs); }
    void setCountdown(int ms);

    // The question closed, answered or not: the asking tick ends.
    void questionClosed();

    // One tick of the source.
    void tick();

signals:
    void changed();
    // Ask whether to cancel the sale; answer with questionClosed() when it closes.
    void questionRequested();
    // Nobody answered: close the question and, once it has closed, clear the order.
    void clearRequested();

private:
    void connectSource();

    QPointer<HomeTicker> m_source;
    HomeTicker *m_ownSource = nullptr;
    int m_countdown = periodMs;
    bool m_asking = false;
    bool m_started = false;
    bool m_paused = false;
    bool m_worthAsking = false;
    // The tick that asked waits for the question; its own second comes off when it closes.
    bool m_askingTickOpen = false;
};
