#pragma once

#include "branchFloor.h"
#include "myResult.h"
#include "peerResult.h"
#include "saleNoType.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>
#include <optional>
#include <qcoro/qcorotask.h>

// One outlet of a restaurant: its place, its opening, pickup and delivery hours, delivery
// prices, order numbering, floors and pager number range. Hours of day are durations since
// midnight. A branch made on this device starts with the values below.
struct Branch
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString masterId MEMBER masterId)
    Q_PROPERTY(QString masterNameText READ masterNameText)
    Q_PROPERTY(QString masterLogoUrlText READ masterLogoUrlText)
    Q_PROPERTY(double basePrice MEMBER basePrice)
    Q_PROPERTY(double unitPrice MEMBER unitPrice)
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)
    Q_PROPERTY(bool isCalcBalance MEMBER isCalcBalance)
    Q_PROPERTY(bool isPackageAutoSelected MEMBER isPackageAutoSelected)
    Q_PROPERTY(bool isPickup MEMBER isPickup)
    Q_PROPERTY(bool isDelivery MEMBER isDelivery)
    Q_PROPERTY(bool isFoodPlan MEMBER isFoodPlan)
    Q_PROPERTY(SaleNoType saleNoType MEMBER saleNoType)
    Q_PROPERTY(bool isOpen READ isOpen)

public:
    // The location a branch reads when the service sends none.
    static inline const QString defaultLatitude = QStringLiteral("47.9191");
    static inline const QString defaultLongitude = QStringLiteral("106.9175");

    QString id;
    std::optional<QString> code;
    QString name;
    // The owning restaurant.
    QString masterId;
    std::optional<QString> masterName{std::in_place};
    std::optional<QString> masterLogoUrl{std::in_place};
    Duration openHour{0};
    Duration closedHour{0};
    Duration pickupOpenHour{0};
    Duration pickupClosedHour{0};
    Duration deliveryOpenHour{0};
    Duration deliveryClosedHour{0};
    // Delivery base and unit price.
    double basePrice = 0;
    double unitPrice = 0;
    double latitude = 0;
    double longitude = 0;
    // The branch keeps daily working-time norms.
    bool isCalcBalance = false;
    bool isPackageAutoSelected = false;
    // Takes pickup orders; takes delivery orders.
    bool isPickup = true;
    bool isDelivery = false;
    // The branch keeps a daily sale plan of its products.
    bool isFoodPlan = false;
    // The pager number range.
    std::optional<qint64> conusStartNo = 1;
    std::optional<qint64> conusEndNo = 99;
    SaleNoType saleNoType = SaleNoType::custom;
    std::optional<QList<BranchFloor>> floors;

    Branch() = default;
    friend bool operator==(const Branch &, const Branch &) = default;
    // A new branch of a restaurant.
    explicit Branch(const QString &masterId, std::optional<QList<BranchFloor>> floors = std::nullopt);
    // A new branch without a restaurant, holding one default floor.
    static Branch newBranch();

    // "id", "name" and "masterId" are required texts; every other key is optional. Hours are
    // texts "H:m:s" (a missing hour is zero); the location is decimal text, "47.9191" and
    // "106.9175" when missing or empty; "isActive" and "countryId" are read and not kept.
    static std::optional<Branch> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The body of create and of every partial update: "id", "name", "masterId", the six hours
    // ("HH:mm:ss"), "isPickup", "basePrice", "unitPrice", "latitude", "longitude",
    // "isPackageAutoSelected", "isDelivery", "conusStartNo", "conusEndNo", "saleNoType" (index),
    // "floors".
    QJsonObject toMap() const;
    // The keys of toMap in their order.
    static const QStringList &mapKeys();
    // The floors in list order; empty when the branch has no floor list.
    QJsonArray toMapFloors() const;

    // The first floor, or floor 1 with tables 1 to 99 of this branch when it has none.
    BranchFloor floor() const;
    // One above the highest floor number; 1 without floors.
    qint64 newFloorNo() const;

    // Whether a time of day lies within the hours, both ends included, the time cut to whole
    // minutes. Equal hours are open around the clock; a closing hour before the opening hour
    // is open across midnight.
    static bool isOpenBetween(Duration openHour, Duration closedHour, QTime at);
    bool isOpenAt(QTime at) const { return isOpenBetween(openHour, closedHour, at); }
    // Open now, by the opening hours.
    bool isOpen() const;

    QString masterNameText() const { return masterName.value_or(QString()); }
    QString masterLogoUrlText() const { return masterLogoUrl.value_or(QString()); }

    // The fields named in a partial update; the whole record travels and the service applies
    // the named field or group.
    struct Field {
        static inline const QString name = QStringLiteral("name");
        static inline const QString location = QStringLiteral("location");           // latitude, longitude
        static inline const QString times = QStringLiteral("times");                 // openHour, closedHour
        static inline const QString pickupTimes = QStringLiteral("pickupTimes");     // pickup hours
        static inline const QString deliveryTimes = QStringLiteral("deliveryTimes"); // delivery hours
        static inline const QString isPickup = QStringLiteral("isPickup");
        static inline const QString isDelivery = QStringLiteral("isDelivery");
        static inline const QString basePrice = QStringLiteral("basePrice");
        static inline const QString unitPrice = QStringLiteral("unitPrice");
        static inline const QString conus = QStringLiteral("conus");                 // pager number range
    };

    // GET "branch?id=<id>": one branch.
    static QCoro::Task<MyResult> request(const QString &id);
    // The same call read into the branch (dataToBranch), or its failure.
    static QCoro::Task<Result<Branch>> requestBranch(QString id);
    // GET "branches?masterId=<masterId>": the restaurant's branches.
    static QCoro::Task<MyResult> requestBranches(const QString &masterId);
    // POST "branch" with toMap; the reply holds the created branch.
    QCoro::Task<MyResult> requestCreate() const;
    // PUT "branch?field=<field>" with toMap; the reply holds the updated branch.
    QCoro::Task<MyResult> requestUpdate(const QString &field) const;
    // DELETE "branch?id=<id>".
    QCoro::Task<MyResult> requestDelete() const;
};

