#pragma once

#include "inventoryCore.h"

// One inventory call: the address from inventoryUrl(path, query), the method and the body.
inline QCoro::Task<MyResult> inventoryCall(QString path, QString query, HttpRequestType type = HttpRequestType::get,
                                           std::optional<OrderedJson> body = std::nullopt, bool renewal = true)
{
    Inventory::RequestOptions options;
    options.requestType = type;
    options.data = std::move(body);
    options.isTokenRefreshAgainRequestCall = renewal;
    return Inventory::Core::request(inventoryUrl(path, query), std::move(options));
}

// The query value of a text (percent-encoded).
inline QString qv(const QString &value)
{
    return inventoryQueryValue(value);
}
