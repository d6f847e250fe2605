#pragma once

#include "myResult.h"

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One product's quantity sold in a branch's day.
struct ReportBranchSaleProduct
{
    Q_GADGET
    Q_PROPERTY(QString categoryName MEMBER categoryName)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double qty MEMBER qty)

public:
    QString categoryName;
    QString name;
    double qty = 0;

    // Required: the text "name", the real "qty" and the text "productId" (read and not kept).
    // Optional: "categoryName" ("").
    static std::optional<ReportBranchSaleProduct> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "branch/member/sale/products?date=yyyy-MM-dd"; the reply holds a list of rows.
    static QCoro::Task<MyResult> request(const QDate &date);
};
