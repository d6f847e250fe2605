/*
 * Lowers a countdown tick by tick and turns it into requests to the owner. The tick that asks is
 * left unfinished until questionClosed() completes it, while later ticks go on lowering the count
 * towards clearRequested.
 */
#include "idleTicker.h"

IdleTicker::IdleTicker(HomeTicker *source, QObject *parent)
    : QObject(parent)
{
    setSource(source);
}

void IdleTicker::setSource(HomeTicker *source)
{
    // Read before the old source is stopped, so that the new one carries on only if the old one
    // was running.
    const bool running = m_source && m_source->isActive();
    if (m_source) {
        m_source->disconnect(this);
        m_source->stop();
    }
    if (!source) {
        if (!m_ownSource)
            m_ownSource = new HomeTimerTicker(this);
        source = m_ownSource;
    }
    m_source = source;
    connect(m_source, &HomeTicker::ticked, this, &IdleTicker::tick);
    if (running)
        m_source->start(tickMs);
}

void IdleTicker::start()
{
    if (m_started)
        return;
    m_started = true;
    m_paused = false;
    m_asking = false;
    if (m_source)
        m_source->start(tickMs);
    emit changed();
}

void IdleTicker::stop()
{
    if (m_source)
        m_source->stop();
    m_started = false;
    m_paused = false;
    emit changed();
}

void IdleTicker::pause()
{
    if (!m_started)
        start();
    if (m_paused)
        return;
    m_paused = true;
    if (m_source)
        m_source->stop();
    emit changed();
}

void IdleTicker::resume(bool clearAsking)
{
    if (!m_started || !m_paused) {
        start();
        return;
    }
    m_paused = false;
    if (clearAsking)
        m_asking = false;
    if (m_source)
        m_source->start(tickMs);
    emit changed();
}

void IdleTicker::setCountdown(int ms)
{
    if (m_countdown == ms)
        return;
    m_countdown = ms;
    emit changed();
}

void IdleTicker::questionClosed()
{
    if (!m_askingTickOpen)
        return;
    m_askingTickOpen = false;
    // Leaves 9000: nine ticks bring it to 0 and the tenth may ask again.
    m_countdown = afterAnswerMs - tickMs;
    m_asking = false;
    emit changed();
}

void IdleTicker::tick()
{
    if (!m_started || m_paused)
        return;
    if (!m_asking && m_countdown <= 0 && m_worthAsking) {
        // Both flags are set before the signals, so questionClosed() works even when called from
        // within a slot.
        m_asking = true;
        m_askingTickOpen = true;
        emit changed();
        // This tick goes on when the question closes (questionClosed).
        emit questionRequested();
        return;
    }
    // Tested before the subtraction: asked at 0, five ticks reach -5000 and the sixth clears.
    const bool clear = m_asking && m_countdown <= clearAtMs;
    m_countdown -= tickMs;
    emit changed();
    // The question's owner clears the order once the question has closed.
    if (clear)
        emit clearRequested();
}
