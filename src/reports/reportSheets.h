#pragma once

#include "branch.h"
#include "master.h"
#include "reportFilter.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The sheets of the report screen: the filter sheet (restaurant, branch, separation switches),
// its two list sheets, and the grouping sheet (by day, month or year).
namespace ReportSheets {

// The list sheets' rows are 64 high under a 76-high header, with 16 below: their share of the
// safe-area height, at most 0.95.
double listShare(int rows, double safeAreaHeight);

// Fills the restaurant choices of a filter the first time: the "all" entry (empty id, named
// with the text of "all"), then the member's restaurants. A filter that has them keeps them.
void fillMasters(ReportFilter &filter, const QList<Master> &memberMasters);

// A restaurant was chosen: the "all" entry clears the branch, and so does a restaurant the
// chosen branch is not one of.
void takeMaster(ReportFilter &filter, const Master &master);

// The rows of a list sheet: {title, logoUrl, chosen}; a row is chosen when its id is the
// current one ("" marks the "all" entry).
QVariantList masterRows(const QList<Master> &masters, const QString &currentId);
QVariantList branchRows(const QList<Branch> &branches, const QString &currentId);

// The answer of a list or grouping sheet as a row index; none for a dismissal.
std::optional<int> answerIndex(const QString &answer, int rowCount);

} // namespace ReportSheets

// The list sheets' share for QML (ReportSheets::listShare).
class ReportSheetRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static double listShare(int rows, double safeAreaHeight)
    {
        return ReportSheets::listShare(rows, safeAreaHeight);
    }
};

// The filter sheet's state: it edits the report screen's filter in place, so a dismissed sheet
// keeps what was chosen in it.
class ReportFilterSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by reportFilterModal")
    Q_PROPERTY(QString masterName READ masterName NOTIFY changed)
    Q_PROPERTY(QString branchName READ branchName NOTIFY changed)
    Q_PROPERTY(bool showMasterSeparation READ showMasterSeparation NOTIFY changed)
    Q_PROPERTY(bool showBranchSeparation READ showBranchSeparation NOTIFY changed)
    Q_PROPERTY(bool allMaster READ allMaster WRITE setAllMaster NOTIFY changed)
    Q_PROPERTY(bool allBranch READ allBranch WRITE setAllBranch NOTIFY changed)

public:
    ReportFilterSheetModel(ReportFilter *filter, QObject *parent);

    QString masterName() const { return m_filter->masterName(); }
    QString branchName() const { return m_filter->branchName(); }
    bool showMasterSeparation() const;
    bool showBranchSeparation() const;
    bool allMaster() const { return m_filter->allMaster; }
    bool allBranch() const { return m_filter->allBranch; }
    void setAllMaster(bool on);
    void setAllBranch(bool on);

    // The rows open the restaurant and the branch sheet.
    Q_INVOKABLE void chooseMaster();
    Q_INVOKABLE void chooseBranch();
    // What the two sheets answered.
    void takeMaster(const Master &master);
    void takeBranch(const Branch &branch);

signals:
    void changed();

private:
    QCoro::Task<> chooseMasterTask();
    QCoro::Task<> chooseBranchTask();

    ReportFilter *m_filter;
};

// The filter sheet on the filter; true when "done" closed it (false: dismissed, with its edits
// kept in the filter).
QCoro::Task<bool> reportFilterModal(ReportFilter *filter, QObject *owner);
// The list sheets: the tapped entry, none when dismissed.
QCoro::Task<std::optional<Master>> reportFilterRestaurantsModal(QList<Master> masters, QString currentId);
QCoro::Task<std::optional<Branch>> reportFilterBranchesModal(QList<Branch> branches, QString currentId);
// The grouping sheet: 0 by day, 1 by month, 2 by year; none when dismissed.
QCoro::Task<std::optional<int>> reportChooseDateRange(int current);
