#pragma once

#include "inventoryRowModel.h"
#include "stockPeriod.h"
#include "viewModel.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The base of the stock lists of the chosen branch (InventoryProvider) over a period: the
// documents of a kind and the stock counts. It holds the period (StockPeriod: today so far, the
// end following the clock until a range is picked), the branch chooser, the refresh and the
// period band's range calendar. Each list is read through ViewModel::load, so the newest choice
// wins and a late reply of an older one is dropped; loading is busy, and a failed load shows its
// text (loadError) in place of the list (each call goes through listRequest).
class StockListModel : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString loadError READ error NOTIFY errorChanged)
    // The chosen branch's name.
    Q_PROPERTY(QString subTitle READ subTitle NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    // The list's rows (rows()) as a list model changed row by row.
    Q_PROPERTY(InventoryRowModel *rowModel READ rowModel CONSTANT)

public:
    explicit StockListModel(QObject *parent = nullptr);

    QString subTitle() const;
    QString startText() const { return m_period.startText(); }
    QString endText() const { return m_period.endText(); }
    QDateTime periodStart() const { return m_period.start(); }
    QDateTime periodEnd() const { return m_period.end(); }
    // The rows the list shows, {"title", "subTitle"} each.
    virtual QVariantList rows() const = 0;
    InventoryRowModel *rowModel() { return &m_rowModel; }

    // The chooser's choice: the provider's chosen branch, then its list with the overlay.
    Q_INVOKABLE void chooseBranch(const QString &oid);
    // The list of the branch chosen now, with the overlay.
    Q_INVOKABLE void refresh();
    // The date band: the range calendar, then the list of the picked range with the overlay; a
    // dismissed calendar loads nothing.
    Q_INVOKABLE void pickPeriod();
    QCoro::Task<> pickPeriodTask();
    // A picked range: from the start of its first day to the end of its last; done when its list
    // is shown.
    QCoro::Task<> setPeriod(QDate first, QDate last);
    // Loads the list of the chosen branch and the period as they stand (the end of today so far
    // moves to now); done when the newest load's reply is shown.
    QCoro::Task<> fetch(bool showLoading);

signals:
    void changed();

protected:
    // Starts the load of the list (through loadList) for the branch and period as they stand.
    virtual void reload(bool showLoading) = 0;

    // ViewModel::load for the list: apply takes the reply; afterwards the screen is told.
    template <typename Request, typename Apply>
    void loadList(Request request, Apply apply)
    {
        load(std::move(request), [this, apply = std::move(apply)](const MyResult &result) {
            apply(result);
            emit changed();
        });
    }

    StockPeriod m_period;

private:
    InventoryRowModel m_rowModel;
};
