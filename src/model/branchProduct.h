#pragma once

#include "myResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A product's membership in one branch, with the branch price.
struct BranchProduct
{
    Q_GADGET
    Q_PROPERTY(QString branchId MEMBER branchId)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QString productIdText READ productIdText)
    Q_PROPERTY(bool matched MEMBER matched)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(bool isActive MEMBER isActive)

public:
    QString branchId;
    QString branchName;
    std::optional<QString> productId;
    // The product is sold in this branch.
    bool matched = false;
    // The branch price.
    double price = 0;
    bool isActive = false;

    // "branchId" and "branchName" (texts), "matched" and "isActive" (booleans) and "price"
    // (a number) are required; "productId" is optional text.
    static std::optional<BranchProduct> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"branchId", "productId", "price", "isActive"}.
    QJsonObject toMap() const;

    QString productIdText() const { return productId.value_or(QString()); }

    // GET "product/branches?productId=<productId>": every branch of the restaurant, matched
    // where the product is sold.
    static QCoro::Task<MyResult> requestProductBranches(const QString &productId);
    // POST "branch/product" with toMap.
    QCoro::Task<MyResult> requestCreate() const;
    // DELETE "branch/product?branchId=<branchId>&productId=<productId>".
    QCoro::Task<MyResult> requestDelete() const;
};
