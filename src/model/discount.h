#pragma once

#include "myResult.h"
#include "utils.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A branch in which a discount is valid.
struct DiscountBranch
{
    Q_GADGET
    Q_PROPERTY(QString discountId MEMBER discountId)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString branchName MEMBER branchName)

public:
    QString discountId;
    QString branchId;
    QString branchName;

    bool operator==(const DiscountBranch &) const = default;

    static std::optional<DiscountBranch> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"discountId", "branchId"}
    QJsonObject toMap() const;
};

// A percentage discount of one product, valid in chosen branches on chosen weekdays between
// two times of day, from a first to a last day.
struct Discount
{
    Q_GADGET
    Q_PROPERTY(QString masterId MEMBER masterId)
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(double productPrice MEMBER productPrice)
    Q_PROPERTY(QString requirment MEMBER requirment)
    Q_PROPERTY(double percent READ percentValue)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(QDateTime startDate MEMBER startDate)
    Q_PROPERTY(QDateTime endDate MEMBER endDate)
    Q_PROPERTY(double discountedPrice READ discountedPrice)

public:
    std::optional<QString> id;   // none until stored
    QString masterId;
    QString productId;
    double productPrice = 0;     // never sent
    QString requirment;          // the discount's name
    double percent = 0;          // set through setPercent, which refuses values outside 0..100
    bool isActive = false;
    Duration startHours{0};      // first time of day
    Duration endHours{0};        // last time of day
    QDateTime startDate;         // first day
    QDateTime endDate;           // last day
    QList<DiscountBranch> branches;
    // One bit per weekday (Sunday 1, Monday 2, ... Saturday 64); none, 0 and 127 mean every day.
    std::optional<int> weekdaysMask;

    bool operator==(const Discount &) const = default;

    static std::optional<Discount> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The body of create and update: {"id" (null until stored), "masterId", "productId",
    // "requirment", "percent", "isActive", "startHours", "endHours", "startDate", "endDate",
    // "branches", "weekdaysMask" (null when none)}; never "productPrice".
    QJsonObject toMap() const;
    QJsonArray toMapbranches() const;

    // The product's price after the discount. The price itself when it or the percent is 0,
    // or when the percent lies outside 0..100 (a discount never raises the price nor goes
    // below nothing). Never changes the record.
    double discountedPrice() const;

    // The percent a user may enter: a number from 0 to 100.
    static bool isValidPercent(double value);
    // Takes the percent when it is valid and returns an empty text; otherwise leaves the record
    // as it is and returns the error text to show.
    QString setPercent(double value);
    double percentValue() const { return percent; }

    // The hours as duration texts: "8:00:00.000000".
    QString startHoursText() const;
    QString endHoursText() const;

    // Weekdays.
    static constexpr int everyDayMask = 127;
    static int weekdayBit(Qt::DayOfWeek day);
    static int maskOf(const QList<Qt::DayOfWeek> &days);
    bool isEveryDay() const;
    bool appliesOn(Qt::DayOfWeek day) const;
    // The weekdays the discount applies on, Monday first.
    QList<Qt::DayOfWeek> weekdays() const;

    // GET "product/discounts?masterId=..."; the reply's data is the list of discounts.
    static QCoro::Task<MyResult> request(QString masterId);
    // POST "product/discount" with toMap().
    QCoro::Task<MyResult> requestCreate() const;
    // PUT "product/discount" with toMap().
    QCoro::Task<MyResult> requestUpdate() const;
    // DELETE "product/discount?id=...".
    static QCoro::Task<MyResult> requestDelete(QString id);
};
