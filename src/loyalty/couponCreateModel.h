#pragma once

#include "branch.h"
#include "giftCardGroup.h"
#include "viewModel.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The form that issues a batch of gift cards (the page CouponCreate): its branches, first and last
// day, the amount and the number of cards, and the one create call. finished("refresh") closes
// the page after a successful create.
class CouponCreateModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY changed)
    Q_PROPERTY(QString branchesText READ branchesText NOTIFY changed)
    Q_PROPERTY(bool allBranches READ allBranches NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString qtyText READ qtyText NOTIFY changed)

public:
    explicit CouponCreateModel(QObject *parent = nullptr);

    static constexpr int startTarget = 1;
    static constexpr int endTarget = 2;
    static constexpr int qtyLength = 5;

    QString masterId() const { return m_group.masterId; }
    void setMasterId(const QString &id);
    const GiftCardGroup &group() const { return m_group; }
    const QList<Branch> &chosen() const { return m_chosen; }

    QString branchesText() const;
    bool allBranches() const { return m_chosen.isEmpty(); }
    QString startText() const;
    QString endText() const;
    QString amountText() const;
    QString qtyText() const;

    Q_INVOKABLE void chooseBranches();
    // The day dialog for the first (1) or the last (2) day.
    Q_INVOKABLE void pickDate(int target);
    Q_INVOKABLE void editAmount();
    Q_INVOKABLE void editQty();
    Q_INVOKABLE void save();

    // The steps of the roads, for the dialogs and for tests.
    void takeDay(QDate day);

signals:
    void changed();
    void finished(const QString &result);

private:
    QCoro::Task<> chooseBranchesTask();
    QCoro::Task<> pickDateTask(int target);
    QCoro::Task<> editAmountTask();
    QCoro::Task<> editQtyTask();

    GiftCardGroup m_group;
    QList<Branch> m_chosen;
    int m_dateTarget = 0;
};
