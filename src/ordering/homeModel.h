#pragma once

#include "bannerCarousel.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The home tab: the eat-in and pickup roads of each mode, the table code read by the scanner,
// and, on a kiosk, the role sign-in, the banners and their carousel.
//
//   button      kiosk                                   other modes
//   eat here    order type restaurant, the kiosk's menu  order type restaurant, the scanner; a
//                                                        table code opens its branch's menu
//   pickup      order type pickup, the kiosk's menu      the public restaurant list
//
// The screen opens the menu on menuRequested and reports its closing with menuClosed.
class HomeModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool kiosk READ kiosk NOTIFY kioskChanged)
    Q_PROPERTY(BannerCarousel *carousel READ carousel CONSTANT)
    Q_PROPERTY(QVariantList banners READ banners NOTIFY bannersChanged)
    Q_PROPERTY(bool hasBanners READ hasBanners NOTIFY bannersChanged)
    // The text of the last code read, or the translation of "invalid_QR_code" when it was not a
    // table code.
    Q_PROPERTY(QString scannedText READ scannedText NOTIFY scannedTextChanged)

public:
    // The pause between the scanner closing and the code being read.
    static constexpr int scanSettleMs = 100;

    explicit HomeModel(QObject *parent = nullptr);

    bool kiosk() const;
    BannerCarousel *carousel() const { return m_carousel; }
    QVariantList banners() const;
    bool hasBanners() const;
    QString scannedText() const { return m_scannedText; }

    // Kiosk only: signs in as the device's role, loads the banners (a failure keeps the former
    // ones, silently) and, with banners, restarts the auto-advance. Other modes: nothing.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshTask();

    Q_INVOKABLE void eatHere();
    Q_INVOKABLE void pickup();
    // The menu opened by this tab closed; with a result the tab refreshes.
    Q_INVOKABLE void menuClosed(bool withResult);
    // The kiosk's language button: the language sheet (the texts follow the choice by themselves).
    Q_INVOKABLE void openLanguage();

    // A banner was tapped: the auto-advance stops and the detail opens on it.
    Q_INVOKABLE void showBannerDetail(int index);
    // The detail moved to a page: the tab's pager jumps there, then the auto-advance stops.
    Q_INVOKABLE void detailPageChanged(int page);
    // The detail closed, whatever its answer: the auto-advance starts again.
    Q_INVOKABLE void detailClosed();

    // A scanned text (after the scanner closed with one).
    QCoro::Task<> readCode(QString text);

signals:
    void kioskChanged();
    void bannersChanged();
    void scannedTextChanged();
    // Open the menu: the branch ("" for the kiosk's own), with the back button, as a kiosk menu.
    void menuRequested(const QString &branchId);
    void bannerDetailRequested(int index);
    // The tab's pager jumps to the page (without sliding).
    void carouselJumpRequested(int page);

private:
    QCoro::Task<> scanTask();
    void stopTimerWithBanners();
    void setScannedText(const QString &text);

    BannerCarousel *m_carousel;
    QString m_scannedText;
};
