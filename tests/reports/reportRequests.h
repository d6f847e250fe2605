#pragma once

#include "fakeMainService.h"
#include "reportWidgetModel.h"

// The report requests a tab sent, in order: the dashboard's, the revenue tab's, the category
// tab's (one per product group) and the product tab's.
inline QList<RecordedRequest> reportRequestsOf(const FakeMainService &service, int tab)
{
    switch (tab) {
    case ReportWidgetModel::dashboardTab:
        return service.requestsTo(QStringLiteral("report/home"));
    case ReportWidgetModel::revenueTab:
        return service.requestsTo(QStringLiteral("report/revenues"));
    default: {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : service.requestsTo(QStringLiteral("report/products")))
            if (r.queryValue(QStringLiteral("categoryId")).isEmpty() == (tab == ReportWidgetModel::productTab))
                out.append(r);
        return out;
    }
    }
}
