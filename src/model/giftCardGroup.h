#pragma once

#include "myResult.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A branch in which the cards of a batch are valid.
struct GiftCardGroupBranch
{
    Q_GADGET
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString branchName MEMBER branchName)

public:
    QString groupId;
    QString branchId;
    QString branchName;

    bool operator==(const GiftCardGroupBranch &) const = default;

    static std::optional<GiftCardGroupBranch> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"groupId", "branchId"}
    QJsonObject toMap() const;
};

// A batch of gift cards of one restaurant, valid in chosen branches between two days.
struct GiftCardGroup
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString masterId MEMBER masterId)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(QDateTime endDate MEMBER endDate)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(int qty MEMBER qty)

public:
    QString id;
    QString masterId;
    QDateTime date;     // first day of validity
    QDateTime endDate;  // last day of validity
    double amount = 0;  // value of each card
    int qty = 0;        // number of cards
    QList<GiftCardGroupBranch> branches;

    bool operator==(const GiftCardGroup &) const = default;

    static std::optional<GiftCardGroup> fromJson(const QJsonObject &json, QString *error = nullptr);

    // The creation body: {"masterId", "date", "endDate", "qty", "amount", "branches"}; no "id".
    QJsonObject toMap() const;
    QJsonArray toMapbranches() const;

    // GET "giftcard/group?masterId=..."; the reply's data is the list of batches.
    static QCoro::Task<MyResult> request(QString masterId);
    // POST "giftcard/group" with toMap().
    QCoro::Task<MyResult> requestCreate() const;
    // DELETE "giftcard/group?id=...".
    static QCoro::Task<MyResult> requestDelete(QString id);
};
