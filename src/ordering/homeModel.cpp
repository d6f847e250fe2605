/*
 * Turns the home tab's taps into order state on AppState and signals for the screen. In kiosk mode
 * the two order buttons request the menu at once; otherwise eating in runs through a scan, a short
 * pause and the parse by HomeTableCode before a menu is requested. Each coroutine checks the
 * result of its guarded wait before it touches a member again, since the model may be destroyed
 * while it waits.
 */
#include "homeModel.h"

#include "choiceSheets.h"
#include "dataProvider.h"
#include "homeTableCode.h"
#include "lang.h"
#include "lifetime.h"
#include "navigator.h"
#include "utils.h"

#include <chrono>
#include <qcoro/qcorotimer.h>

HomeModel::HomeModel(QObject *parent)
    : ViewModel(parent)
    , m_carousel(new BannerCarousel(this))
{
    // The signal below reports only later changes, so the starting mode has to be handed over
    // here.
    m_carousel->setKiosk(kiosk());
    connect(&Utils::state(), &AppState::appModeChanged, this, [this] {
        m_carousel->setKiosk(kiosk());
        emit kioskChanged();
    });
    connect(DataProvider::instance(), &DataProvider::appBannersChanged, this, &HomeModel::bannersChanged);
}

bool HomeModel::kiosk() const
{
    return Utils::state().appMode() == AppMode::kiosk;
}

QVariantList HomeModel::banners() const
{
    return toVariantList(DataProvider::instance()->appBanners());
}

bool HomeModel::hasBanners() const
{
    return !DataProvider::instance()->appBanners().isEmpty();
}

void HomeModel::refresh()
{
    refreshTask();
}

QCoro::Task<> HomeModel::refreshTask()
{
    if (!kiosk())
        co_return;
    // The banners are requested only once the sign-in has ended. signIn() carries no outcome, so a
    // failed one does not keep the banners from loading.
    auto signIn = whileBusy(HomeSignIn::instance().signIn());
    const bool alive = co_await std::move(signIn);
    if (!alive)
        co_return;
    // A failed banner load keeps the former banners and shows nothing.
    auto banners = whileBusy(DataProvider::instance()->reqAppBanners());
    const auto loaded = co_await std::move(banners);
    if (!loaded)
        co_return;
    // With an empty banner list the timer is left as it was.
    if (hasBanners()) {
        m_carousel->stopTimer();
        m_carousel->startTimer();
    }
}

void HomeModel::stopTimerWithBanners()
{
    if (hasBanners())
        m_carousel->stopTimer();
}

void HomeModel::eatHere()
{
    stopTimerWithBanners();
    // Set before the signal, because directly connected slots run inside the emit and would
    // otherwise read the former order type.
    Utils::state().setSelectedOrderType(OrderType::restaurant);
    if (kiosk()) {
        emit menuRequested(QString());
        return;
    }
    scanTask();
}

QCoro::Task<> HomeModel::scanTask()
{
    auto scan = HomeScanner::instance().scan();
    auto guardedScan = Lifetime::whileAlive(this, std::move(scan));
    // Two optionals are nested: the outer one is empty when the model went away during the scan,
    // the inner one when no code was given.
    const auto scanned = co_await std::move(guardedScan);
    // Closed without a code (or the tab went away): nothing happens.
    if (!scanned || !scanned->has_value())
        co_return;
    auto read = readCode(**scanned);
    co_await std::move(read);
}

// The text is taken by value so that the coroutine holds its own copy across the pause; a
// reference could dangle by then.
QCoro::Task<> HomeModel::readCode(QString text)
{
    auto settle = QCoro::sleepFor(std::chrono::milliseconds(scanSettleMs));
    auto guardedSettle = Lifetime::whileAlive(this, std::move(settle));
    const bool alive = co_await std::move(guardedSettle);
    if (!alive)
        co_return;
    setScannedText(text);
    clearError();
    const std::optional<HomeTableCode> code = HomeTableCode::read(text, HomeTableCode::configuredHost());
    if (!code) {
        // The translation replaces the raw text set above and serves as the error too. The table
        // number keeps its former value and no menu opens.
        setScannedText(Lang::get(QStringLiteral("invalid_QR_code")));
        setError(m_scannedText);
        co_return;
    }
    // Set here as well as in eatHere(), since readCode() is public and can be entered without it.
    Utils::state().setSelectedOrderType(OrderType::restaurant);
    Utils::state().setOrderTableNo(code->tableNo);
    emit menuRequested(code->branchId);
}

void HomeModel::pickup()
{
    stopTimerWithBanners();
    if (kiosk()) {
        Utils::state().setSelectedOrderType(OrderType::pickup);
        emit menuRequested(QString());
        return;
    }
    Navigator::instance().open(Routes::masters, {});
}

void HomeModel::menuClosed(bool withResult)
{
    if (withResult)
        refresh();
}

void HomeModel::openLanguage()
{
    languageModal();
}

void HomeModel::showBannerDetail(int index)
{
    m_carousel->stopTimer();
    emit bannerDetailRequested(index);
}

void HomeModel::detailPageChanged(int page)
{
    emit carouselJumpRequested(page);
    m_carousel->stopTimer();
}

void HomeModel::detailClosed()
{
    m_carousel->startTimer();
}

void HomeModel::setScannedText(const QString &text)
{
    if (m_scannedText == text)
        return;
    m_scannedText = text;
    emit scannedTextChanged();
}
