#include "splashProvider.h"

#include "lifetime.h"
#include "smallUtils.h"

#include <QQmlEngine>
#include <qcoro/qcorotimer.h>

SplashProvider::SplashProvider(QObject *parent)
    : QObject(parent)
{
}

SplashProvider *SplashProvider::instance()
{
    static SplashProvider *provider = [] {
        auto *p = new SplashProvider(nullptr);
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
    m_size = Utils::screenMinSize() / 5;
    m_top = Utils::screenHeight() / 6;
    m_left = (Utils::screenWidth() - m_size) / 2;
    if (co_await Lifetime::whileAlive(this, QCoro::sleepFor(std::chrono::milliseconds(0))))
        emit changed();
}

void SplashProvider::setMessage(const QString &text)
{
    m_message = text;
    emit changed();
}

void SplashProvider::setData()
{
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
