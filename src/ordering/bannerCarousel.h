#pragma once

#include "homeSeams.h"

#include <QObject>
#include <qqmlintegration.h>

// The home tab's banner carousel: an endless pager over the banners of DataProvider (page p shows
// banner p mod n), its dots, and the auto-advance of a kiosk: every 5 seconds, with at least two
// banners and the pager on screen, the pager is asked to slide to its next page in 300 ms.
//
// The pager reports every page change (a swipe, the tick's slide or a jump from the banner
// detail): the tick stops, the shared banner index becomes the page's banner, the tick starts
// again. There is one tick source, so a start never leaves a second one running.
class BannerCarousel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home tab's view model holds the carousel")
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool canSwipe READ canSwipe NOTIFY changed)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY changed)
    Q_PROPERTY(int currentDot READ currentDot NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    // Whether the pager is on screen (the screen sets it from its shape and the banners).
    Q_PROPERTY(bool pagerShown READ pagerShown WRITE setPagerShown NOTIFY pagerShownChanged)
    Q_PROPERTY(int slideMs READ slideMs CONSTANT)

public:
    static constexpr int advanceIntervalMs = 5000;
    static constexpr int slideDurationMs = 300;

    explicit BannerCarousel(QObject *parent = nullptr);

    // Replaces the tick source (tests); the carousel takes ownership. Stops the former one.
    void setTicker(HomeTicker *ticker);
    HomeTicker *ticker() const { return m_ticker; }

    // The auto-advance runs only on a kiosk.
    void setKiosk(bool kiosk);
    bool kiosk() const { return m_kiosk; }

    int count() const;
    // One dot per banner.
    int dotCount() const { return count(); }
    // A banner can be swiped to another only when there are two or more.
    bool canSwipe() const { return count() >= 2; }
    // The shared banner index with two or more banners, else 0.
    int currentDot() const;
    bool running() const { return m_ticker->isActive(); }
    bool pagerShown() const { return m_pagerShown; }
    void setPagerShown(bool shown);
    int slideMs() const { return slideDurationMs; }

    // The carousel is shown on a portrait window whose height / 1.2 exceeds its width, with banners.
    Q_INVOKABLE static bool isShown(double width, double height, int bannerCount);
    // The carousel of this tab in a window of that size: a kiosk's only (other modes load no
    // banners and show none, even when the shared list still holds a kiosk's).
    Q_INVOKABLE bool shownIn(double width, double height) const { return m_kiosk && isShown(width, height, count()); }
    // The banner of a pager page (p mod n, never negative); 0 without banners.
    Q_INVOKABLE int bannerOf(int page) const;
    // A banner product shows its prices only when the discounted price and the price are not 0.
    Q_INVOKABLE static bool showsPrices(double discountedPrice, double price)
    {
        return discountedPrice != 0 && price != 0;
    }

    // Starts the auto-advance: on a kiosk with banners only.
    Q_INVOKABLE void startTimer();
    Q_INVOKABLE void stopTimer();
    // The pager stands on a new page.
    Q_INVOKABLE void pageChanged(int page);

signals:
    void changed();
    void runningChanged();
    void pagerShownChanged();
    // The pager slides to its next page (slideMs, an ease curve).
    void advanceRequested();

private:
    void tick();

    HomeTicker *m_ticker = nullptr;
    bool m_kiosk = false;
    bool m_pagerShown = false;
};
