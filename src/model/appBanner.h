#pragma once

#include "gadgetListModel.h"
#include "myResult.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

// A product advertised by a home-screen banner.
struct AppBannerItem
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subTitle MEMBER subTitle)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(double discountedPrice MEMBER discountedPrice)
    Q_PROPERTY(QString imgUrl MEMBER imgUrl)

public:
    QString title;
    QString subTitle;
    double price = 0;
    double discountedPrice = 0;
    QString imgUrl;

    bool operator==(const AppBannerItem &) const = default;

    static std::optional<AppBannerItem> fromJson(const QJsonObject &json, QString *error = nullptr);
};

// A home-screen banner with the products it advertises.
struct AppBanner
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString imgUrl MEMBER imgUrl)
    // A list QML reads (a QList of records is not one).
    Q_PROPERTY(QVariantList items READ itemsList)

public:
    QVariantList itemsList() const { return toVariantList(items); }
    QString title;
    QString note;
    QString imgUrl;
    QList<AppBannerItem> items;

    bool operator==(const AppBanner &) const = default;

    static std::optional<AppBanner> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "banners"; the reply's data is the list of banners.
    static QCoro::Task<MyResult> request();
    // The same call, read into the banners.
    static QCoro::Task<Result<QList<AppBanner>>> requestList();
};
