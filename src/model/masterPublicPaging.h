#pragma once

#include "masterPublic.h"
#include "myResult.h"
#include "paging.h"

#include <QJsonObject>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// One page of the public restaurant list.
struct MasterPublicPaging
{
    Paging paging;
    QList<MasterPublic> items;

    // The object "paging" is required; "items" is empty when absent.
    static std::optional<MasterPublicPaging> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "masters/paging?page=&count=20&search=": the search text travels even when empty.
    static QCoro::Task<MyResult> request(int page, const QString &search);
};
