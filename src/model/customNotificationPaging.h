#pragma once

#include "customNotification.h"
#include "myResult.h"
#include "paging.h"

#include <QJsonObject>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// One page of the member's notifications.
struct CustomNotificationPaging
{
    Paging paging;
    QList<CustomNotification> items;

    // The object "paging" is required; "items" is empty when absent.
    static std::optional<CustomNotificationPaging> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "notification/paging?page=&count=20", asking for the plain failure on 401 (no new
    // token is requested).
    static QCoro::Task<MyResult> request(int page);
};
