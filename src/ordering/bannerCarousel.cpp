/*
 * Keeps the banner pager, the shared banner index and the kiosk's tick in step. The banners and
 * the index live in DataProvider, whose signals are passed on as changed. A page change stores the
 * new index and restarts the tick; a tick only asks the pager to move, and the pager then reports
 * its new page.
 */
#include "bannerCarousel.h"

#include "dataProvider.h"

#include <algorithm>

BannerCarousel::BannerCarousel(QObject *parent)
    : QObject(parent)
{
    // Comes first because the other methods use m_ticker without a null check.
    setTicker(new HomeTimerTicker(this));
    DataProvider *state = DataProvider::instance();
    connect(state, &DataProvider::appBannersChanged, this, &BannerCarousel::changed);
    connect(state, &DataProvider::bannerIndexChanged, this, &BannerCarousel::changed);
}

void BannerCarousel::setTicker(HomeTicker *ticker)
{
    if (m_ticker) {
        m_ticker->stop();
        m_ticker->deleteLater();
    }
    m_ticker = ticker;
    m_ticker->setParent(this);
    connect(m_ticker, &HomeTicker::ticked, this, &BannerCarousel::tick);
    emit runningChanged();
}

void BannerCarousel::setKiosk(bool kiosk)
{
    // Switching to kiosk does not start the tick; startTimer must be called for that.
    m_kiosk = kiosk;
    if (!kiosk)
        stopTimer();
}

int BannerCarousel::count() const
{
    return int(DataProvider::instance()->appBanners().size());
}

int BannerCarousel::currentDot() const
{
    const int n = count();
    if (n < 2)
        return 0;
    // The shared index may lie past the end of a shorter list, so it is clamped.
    return std::clamp(DataProvider::instance()->bannerIndex(), 0, n - 1);
}

void BannerCarousel::setPagerShown(bool shown)
{
    if (m_pagerShown == shown)
        return;
    m_pagerShown = shown;
    emit pagerShownChanged();
}

bool BannerCarousel::isShown(double width, double height, int bannerCount)
{
    return bannerCount > 0 && height > width && height / 1.2 > width;
}

int BannerCarousel::bannerOf(int page) const
{
    const int n = count();
    if (n == 0)
        return 0;
    // Page -1 of 3 banners gives -1 + 3 = 2, the last banner.
    return ((page % n) + n) % n;
}

void BannerCarousel::startTimer()
{
    if (!m_kiosk || count() == 0)
        return;
    const bool was = m_ticker->isActive();
    m_ticker->start(advanceIntervalMs);
    if (!was)
        emit runningChanged();
}

void BannerCarousel::stopTimer()
{
    if (!m_ticker->isActive())
        return;
    m_ticker->stop();
    emit runningChanged();
}

void BannerCarousel::pageChanged(int page)
{
    stopTimer();
    if (count() > 0)
        DataProvider::instance()->setBannerIndex(bannerOf(page));
    startTimer();
}

void BannerCarousel::tick()
{
    // The tick also runs with one banner or a hidden pager, so both are tested here.
    if (count() >= 2 && m_pagerShown)
        emit advanceRequested();
}
