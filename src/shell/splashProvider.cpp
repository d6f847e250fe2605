/*
 * Keeps the splash's values and reports them to QML through three signals: one for the general
 * values, one for the logo's move and one for the member note. placeLarge() is the step shared by
 * construction, init() and followScreen(); setData() ends the large phase until init() runs again.
 */
#include "splashProvider.h"

#include "lifetime.h"
#include "smallUtils.h"

#include <QQmlEngine>
#include <qcoro/qcorotimer.h>

SplashProvider::SplashProvider(QObject *parent)
    : QObject(parent)
{
    placeLarge();
}

bool SplashProvider::placeLarge()
{
    // With a smaller side of 600 in an 800 by 600 window: size 120, top 100, left (800 - 120) / 2
    // = 340.
    const double size = Utils::screenMinSize() / 5;
    const double top = Utils::screenHeight() / 6;
    const double left = (Utils::screenWidth() - size) / 2;
    if (!m_large) {
        m_large = true;
        emit logoMovingChanged();
    }
    // The same window gives exactly the same numbers, so a plain comparison keeps followScreen()
    // silent.
    if (size == m_size && top == m_top && left == m_left)
        return false;
    m_size = size;
    m_top = top;
    m_left = left;
    return true;
}

void SplashProvider::followScreen()
{
    if (m_large && placeLarge())
        emit changed();
}

SplashProvider *SplashProvider::instance()
{
    static SplashProvider *provider = [] {
        auto *p = new SplashProvider(nullptr);
        // The instance outlives any one QML engine, so no engine may delete it.
        QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
        return p;
    }();
    return provider;
}

SplashProvider *SplashProvider::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

QCoro::Task<> SplashProvider::init()
{
    m_loading = true;
    m_message.clear();
    placeLarge();
    // Awaited into a variable first: GCC 12 destroys the temporaries of a co_await inside an
    // if condition too early.
    const bool alive = co_await Lifetime::whileAlive(this, QCoro::sleepFor(std::chrono::milliseconds(0)));
    if (alive)
        emit changed();
}

void SplashProvider::setMessage(const QString &text)
{
    m_message = text;
    emit changed();
}

void SplashProvider::setMemberNote(const QString &text)
{
    if (m_memberNote == text)
        return;
    m_memberNote = text;
    emit memberNoteChanged();
}

void SplashProvider::setData()
{
    // The animation is switched on before the place changes.
    if (m_large) {
        m_large = false;
        emit logoMovingChanged();
    }
    m_size = 32;
    m_left = 26;
    m_top = 12;
    emit changed();
}

void SplashProvider::setIsLoading()
{
    m_loading = false;
    emit changed();
}
