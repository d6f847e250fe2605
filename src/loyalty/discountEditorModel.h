#pragma once

#include "branch.h"
#include "discountListModel.h"
#include "product.h"
#include "viewModel.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The form of one timed percentage discount: a new one (the page DiscountCreate) or one of the
// list (DiscountDetail, given the list's record). Every row changes the form's own copy through
// a sheet, dialog or picker; save sends the whole copy, and only a save the service accepted
// puts it into the list's record. Leaving or a refused save leaves the list as it was.
// finished(result) closes the page: "refresh" after a create, and after an edit page on which a
// save succeeded; "" otherwise.
class DiscountEditorModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    // The restaurant of a new discount.
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY changed)
    // The list's record to edit; none for a new discount.
    Q_PROPERTY(DiscountRecord *record READ record WRITE setRecord NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(QString branchesText READ branchesText NOTIFY changed)
    Q_PROPERTY(bool branchesFaded READ branchesFaded NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QString weekdaysText READ weekdaysText NOTIFY changed)
    Q_PROPERTY(QString startHoursText READ startHoursText NOTIFY changed)
    Q_PROPERTY(QString endHoursText READ endHoursText NOTIFY changed)
    Q_PROPERTY(QString productName READ productName NOTIFY changed)
    Q_PROPERTY(QString productPriceText READ productPriceText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString discountedText READ discountedText NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)

public:
    explicit DiscountEditorModel(QObject *parent = nullptr);

    static constexpr int startTarget = 1;
    static constexpr int endTarget = 2;
    static constexpr int percentLength = 6;

    bool isNew() const { return !m_editing; }
    QString masterId() const;
    void setMasterId(const QString &id);
    // The list's record the form was opened with (null for a new discount, or once the list
    // let it go).
    DiscountRecord *record() const { return m_source; }
    // Takes a copy of the list's record to edit.
    void setRecord(DiscountRecord *record);
    // The form's copy, as it would be sent.
    const Discount &discount() const { return m_edited; }
    double preview() const { return m_preview; }
    bool saved() const { return m_saved; }

    QString nameText() const { return discount().requirment; }
    QString branchesText() const;
    bool branchesFaded() const { return !isNew() && discount().branches.isEmpty(); }
    QString startText() const;
    QString endText() const;
    QString weekdaysText() const;
    QString startHoursText() const;
    QString endHoursText() const;
    QString productName() const;
    QString productPriceText() const;
    QString percentText() const;
    QString discountedText() const;
    bool active() const { return discount().isActive; }

    Q_INVOKABLE void editName();
    Q_INVOKABLE void chooseBranches();
    Q_INVOKABLE void pickDate(int target);
    Q_INVOKABLE void chooseWeekdays();
    Q_INVOKABLE void chooseTimes();
    Q_INVOKABLE void chooseProduct();
    Q_INVOKABLE void editPercent();
    Q_INVOKABLE void setActive(bool value);
    Q_INVOKABLE void save();
    // The app bar's back arrow.
    Q_INVOKABLE void back();

    // The steps of the roads, for the dialogs and for tests.
    void takeDay(QDate day);
    QCoro::Task<> chooseTimesTask();

signals:
    void changed();
    void finished(const QString &result);

private:
    template <typename Change>
    void change(Change change)
    {
        change(m_edited);
        recompute();
    }
    void recompute();
    QCoro::Task<> editNameTask();
    QCoro::Task<> chooseBranchesTask();
    QCoro::Task<> pickDateTask(int target);
    QCoro::Task<> chooseWeekdaysTask();
    QCoro::Task<> chooseProductTask();
    QCoro::Task<> editPercentTask();

    Discount m_edited;
    bool m_editing = false;
    // The list's record; it takes the copy once a save of it succeeded.
    DiscountRecord *m_source = nullptr;
    QList<Branch> m_chosenBranches;
    QList<Product> m_chosenProducts;
    int m_dateTarget = 0;
    double m_preview = 0;
    bool m_saved = false;
};
