#pragma once

#include "myResult.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One row of the sold-products workbook of a branch.
struct ReportMemberSaleProduct
{
    Q_GADGET
    Q_PROPERTY(QString categoryName MEMBER categoryName)
    Q_PROPERTY(QString productName MEMBER productName)
    Q_PROPERTY(QDateTime date READ dateValue)
    Q_PROPERTY(double qty MEMBER qty)
    Q_PROPERTY(double totalPrice MEMBER totalPrice)

public:
    QString categoryName;
    QString productName;
    std::optional<QDateTime> date;
    double qty = 0;
    double totalPrice = 0;

    // Required: the texts "categoryName", "productName" and the reals "qty", "totalPrice".
    // Optional: "date" (ISO-8601 text; text that does not parse fails the read).
    static std::optional<ReportMemberSaleProduct> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "report/membersale/products?branchId=&startDate=&endDate=", each value the caller's
    // text; the reply holds a list of rows.
    static QCoro::Task<MyResult> request(const QString &branchId, const QString &startDate, const QString &endDate);

    QDateTime dateValue() const { return date.value_or(QDateTime()); }
};
