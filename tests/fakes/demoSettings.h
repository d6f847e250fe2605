#pragma once

#include <QDateTime>
#include <QJsonArray>

class FakeMainService;

// The settings tab's demo data: the sold-products report that the sales workbook downloads.
//
// - GET "report/membersale/products?branchId=&startDate=&endDate=": for every day of the period
//   (at most the last 62 days of it) the day's sold products, a handful per day; dates in the
//   program's text "yyyy-MM-dd HH:mm:ss.zzz". A period that does not read is refused.
// The card terminal's settlement record ("pos/raises") is DemoDevices'.
namespace DemoSettings {

// The rows of the period, as the service lists them.
QJsonArray soldProducts(const QDateTime &start, const QDateTime &end);

void install(FakeMainService &service);

} // namespace DemoSettings
