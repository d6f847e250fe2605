#pragma once

#include "memberSale.h"
#include "myResult.h"
#include "paging.h"

#include <QJsonObject>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// One page of the order history.
struct MemberSalesPaging
{
    Paging paging;
    QList<MemberSale> items;

    // The object "paging" is required; "items" (orders) is empty when absent.
    static std::optional<MemberSalesPaging> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "member/sales/paging?page=&count=&date=&status=&type=": the date, status and type
    // filters are the history's integer filters; the VIP board asks for type 4 (vip).
    static QCoro::Task<MyResult> request(int count, int date, int page, int status, int type);
};
