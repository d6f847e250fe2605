#pragma once

#include "myResult.h"

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// One payment type's total of a branch's day.
struct ReportBranchSalePayment
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double price MEMBER price)

public:
    QString name;
    double price = 0;

    // Required: the text "name", the real "price" and the integer "paymentType" (read and not
    // kept).
    static std::optional<ReportBranchSalePayment> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "branch/member/sale/payments?date=yyyy-MM-dd"; the reply holds a list of rows.
    static QCoro::Task<MyResult> request(const QDate &date);
};
