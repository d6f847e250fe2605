#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One floor of a branch with the range of its table numbers.
struct BranchFloor
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(qint64 floorNo MEMBER floorNo)
    Q_PROPERTY(qint64 startTableNo MEMBER startTableNo)
    Q_PROPERTY(qint64 endTableNo MEMBER endTableNo)

public:
    // Empty for a floor not yet stored.
    QString id;
    QString branchId;
    qint64 floorNo = 1;
    qint64 startTableNo = 1;
    qint64 endTableNo = 99;

    // Floor 1 with tables 1 to 99 and no id.
    static BranchFloor defaultFloor(const QString &branchId = QString());

    // All five keys are required.
    static std::optional<BranchFloor> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"id", "branchId", "floorNo", "startTableNo", "endTableNo"}.
    QJsonObject toMap() const;

    // POST "branch/floor" with toMap; the reply holds the stored floor.
    QCoro::Task<MyResult> requestCreate() const;
    // PUT "branch/floor" with toMap.
    QCoro::Task<MyResult> requestUpdate() const;
    // DELETE "branch/floor?id=<id>".
    QCoro::Task<MyResult> requestDelete() const;
    // Creates a floor without an id, updates any other.
    QCoro::Task<MyResult> requestSave() const;

    friend bool operator==(const BranchFloor &, const BranchFloor &) = default;
};
