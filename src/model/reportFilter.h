#pragma once

#include "branch.h"
#include "master.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The restaurant and branch choice and the row groupings that the owner's report screens keep.
struct ReportFilter
{
    Q_GADGET
    Q_PROPERTY(bool allMaster MEMBER allMaster)
    Q_PROPERTY(bool allBranch MEMBER allBranch)
    Q_PROPERTY(int revenueGrouping MEMBER revenueGrouping)
    Q_PROPERTY(int productGrouping MEMBER productGrouping)
    Q_PROPERTY(bool offerMasterSeparation MEMBER offerMasterSeparation)
    Q_PROPERTY(bool offerBranchSeparation MEMBER offerBranchSeparation)
    Q_PROPERTY(QString masterName READ masterName)
    Q_PROPERTY(QString branchName READ branchName)

public:
    // The row groupings of the revenue and the product report.
    static constexpr int byDay = 0;
    static constexpr int byMonth = 1;
    static constexpr int byYear = 2;

    // The restaurants to choose from.
    QList<Master> masters;
    // The chosen restaurant and branch; none means all.
    std::optional<Master> master;
    std::optional<Branch> branch;
    // The "separation_by_restaurant" and "separation_by_branch" switches.
    bool allMaster = false;
    bool allBranch = false;
    // byDay, byMonth or byYear.
    int revenueGrouping = byMonth;
    int productGrouping = byMonth;
    // Whether the filter sheet may offer the separation switches (it does so only while no
    // restaurant, or no branch, is chosen).
    bool offerMasterSeparation = true;
    bool offerBranchSeparation = true;

    ReportFilter() = default;
    explicit ReportFilter(QList<Master> masters);

    // The chosen restaurant's name, or the text of "all".
    QString masterName() const;
    // The chosen branch's name, or the text of "all".
    QString branchName() const;
    // The branch choices: first the entry for all branches (empty id and restaurant, named
    // with the text of "all"), then the chosen restaurant's branches in their order.
    QList<Branch> branches() const;

    // The ids the report calls send: the chosen one's id, "" for all.
    QString masterId() const;
    QString branchId() const;
};
