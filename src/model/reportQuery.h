#pragma once

#include <QDateTime>
#include <QString>

// The choice and period that the owner's reports ask for. Empty ids mean all restaurants or
// all branches; an invalid date-time means the period has no bound on that side.
struct ReportQuery
{
    QString masterId;
    QString branchId;
    // Separate the rows by restaurant, by branch.
    bool allMaster = false;
    bool allBranch = false;
    QDateTime startDate;
    QDateTime endDate;

    bool operator==(const ReportQuery &other) const = default;

    // "true" or "false".
    static QString boolText(bool value);
    // "yyyy-MM-dd HH:mm:ss.zzz", with a final "Z" for a time that is not local (written as UTC).
    static QString defaultText(const QDateTime &value);
    // "yyyy-MM-ddTHH:mm:ss.zzz", with a final "Z" for a time that is not local (written as UTC).
    static QString isoText(const QDateTime &value);
    // "yyyy-MM-dd".
    static QString dayText(const QDateTime &value);
};
