#pragma once

#include "materialRecords.h"
#include "stockListModel.h"
#include "stockRecords.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The stock documents of one kind (a purchase, sale or loss) in the chosen branch
// (InventoryProvider) over a period: the kind's word as the title, a band with the period that
// opens the range calendar, one row per document (its code; its note, or its date without one),
// the branch chooser, a refresh, and "Шинэ бүртгэл" for a new document. A row opens the
// document screen (InvoicePage) on that document. A document of the list's kind stored there
// reloads the list behind it (the branch chosen now, the period as it stands), so coming back
// shows it; coming back without a save reloads nothing.
//
// Opening loads the restaurant's materials (handed on to the document screen), then the
// documents. The period opens on today so far (from the start of today to now, the end
// following the clock at every load until a range is picked); a picked range runs from the
// start of its first day to the end of its last. A failed load shows its text in place of the
// list. The branch, period and refresh are StockListModel's.
class InvoicesPageModel : public StockListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The kind (InvoiceType index: 1 purchase, 2 sale, 3 loss).
    Q_PROPERTY(int kind READ kindIndex WRITE setKindIndex NOTIFY changed)
    // The inventory restaurant {"oid", "name", "code"}; InventoryProvider's when not given.
    Q_PROPERTY(QVariantMap iMaster READ iMaster WRITE setIMaster NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The text of an empty period ("" while there are rows, or while loading or failed).
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    explicit InvoicesPageModel(QObject *parent = nullptr);

    int kindIndex() const { return static_cast<int>(m_kind); }
    void setKindIndex(int kind);
    InvoiceType kind() const { return m_kind; }
    QVariantMap iMaster() const { return m_iMaster; }
    void setIMaster(const QVariantMap &master);
    QString masterOid() const;

    QString title() const;
    // The rows (the base's rowModel): {"title", "subTitle"}, in the reply's order.
    QVariantList rows() const override;
    QString emptyText() const;
    const QList<IInvoice> &invoices() const { return m_invoices; }
    const QList<IMaterial> &materials() const { return m_materials; }

    // Opening: the restaurant's materials, then the documents; done when they are shown.
    Q_INVOKABLE void start();
    QCoro::Task<> startTask();
    // A row: the document screen on that document (its own kind). The button: a new document
    // of the list's kind.
    Q_INVOKABLE void openInvoice(int row);
    Q_INVOKABLE void newInvoice();

protected:
    // The documents of the chosen branch.
    void reload(bool showLoading) override;

private:
    QCoro::Task<> fetchMaterials();
    QVariantMap pageArguments(InvoiceType kind, const QVariantMap &invoice) const;

    InvoiceType m_kind = InvoiceType::purchase;
    QVariantMap m_iMaster;
    QList<IInvoice> m_invoices;
    QJsonArray m_raw;
    QList<IMaterial> m_materials;
    QJsonArray m_rawMaterials;
};
