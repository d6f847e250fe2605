#pragma once

#include "materialRecords.h"
#include "inventoryRowModel.h"
#include "stockRecords.h"
#include "viewModel.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The movement history of one material: every purchase, sale and loss that the stock documents
// recorded for one of its variants in the chosen branch (InventoryProvider) over a period. The
// dialog (InvoiceItemDetailDialog.qml) is opened over the materials screen with
// openMovementHistory.
//
// It opens on the last 30 days up to now, filtered on the material's first variant (its colour,
// and its size for a material counted in pieces; size 1 otherwise) or, without variants, on no
// colour and size 1. A picked range runs from the start of its first day to the end of its last.
// The variant choice lists this material's own variants only and marks the one whose colour
// (and size, in pieces) the filter holds. A type chip puts that type's movements first without
// asking the service. A failed load keeps the rows shown and says that it failed.
class MovementHistoryModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The material as the service sent it (IMaterial's JSON); the C++ side uses setMaterial.
    Q_PROPERTY(QVariantMap material READ materialData WRITE setMaterialData NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString periodText READ periodText NOTIFY changed)
    Q_PROPERTY(QString variantText READ variantText NOTIFY changed)
    Q_PROPERTY(bool hasVariants READ hasVariants NOTIFY changed)
    // The rows, {"title", "subTitle", "trailing", "type" (the InvoiceType index), "color"} each
    // (rows()), as a list model changed row by row.
    Q_PROPERTY(InventoryRowModel *rowModel READ rowModel CONSTANT)
    // The three chips: {"type", "word", "color"}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    // The variant choices: {"title", "key" (the variant's place in the material)}; and the key
    // of the variant the filter holds ("" for none).
    Q_PROPERTY(QVariantList variantChoices READ variantChoices NOTIFY changed)
    Q_PROPERTY(QString variantKey READ variantKey NOTIFY changed)
    Q_PROPERTY(QString loadError READ error NOTIFY errorChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    explicit MovementHistoryModel(QObject *parent = nullptr);

    QVariantMap materialData() const { return m_materialData; }
    void setMaterialData(const QVariantMap &material);
    void setMaterial(IMaterial material);
    const IMaterial &material() const { return m_material; }

    QString title() const { return m_material.name.value_or(QString()); }
    QString periodText() const;
    QString variantText() const;
    bool hasVariants() const { return m_material.items && !m_material.items->isEmpty(); }
    QVariantList rows() const;
    InventoryRowModel *rowModel() { return &m_rowModel; }
    QVariantList chips() const;
    QVariantList variantChoices() const;
    QString variantKey() const;
    QString emptyText() const;

    const QList<IInvoiceItemDetail> &movements() const { return m_movements; }
    const Imaterialitem &variant() const { return m_variant; }
    QDateTime periodStart() const { return m_start; }
    QDateTime periodEnd() const { return m_end; }

    // The filter a material opens on (its first variant, or size 1 and no colour).
    static Imaterialitem initMaterialItem(const IMaterial &material);
    // A type's colour: purchase the theme's foreground, sale orange, loss red, none transparent.
    static QColor borderColor(std::optional<InvoiceType> type);

    // Opening: the period, the filter and the first load (without the overlay).
    Q_INVOKABLE void start();
    QCoro::Task<> startTask();
    // The movements of the filter, with or without the loading overlay, through ViewModel::load
    // (the newest choice wins); done when they are shown.
    QCoro::Task<> fetch(bool showLoading);
    // The date icon: the range calendar ("Шүүүх огноо"), then the movements of the range.
    Q_INVOKABLE void pickPeriod();
    QCoro::Task<> pickPeriodTask();
    QCoro::Task<> setPeriod(QDate first, QDate last);
    // The branch chooser's choice.
    Q_INVOKABLE void chooseBranch(const QString &oid);
    QCoro::Task<> changeBranch(QString oid);
    // The variant choice (its key from variantChoices): the filter takes its colour and, in
    // pieces, its size.
    Q_INVOKABLE void chooseVariant(const QString &key);
    QCoro::Task<> changeVariant(QString key);
    // A type chip: that type's movements first.
    Q_INVOKABLE void sortByType(int type);

signals:
    void changed();

private:
    void reload(bool showLoading);
    bool inPieces() const;
    QString unitLetter() const;

    InventoryRowModel m_rowModel;
    QVariantMap m_materialData;
    IMaterial m_material;
    Imaterialitem m_variant;
    QDateTime m_start;
    QDateTime m_end;
    QList<IInvoiceItemDetail> m_movements;
};

// The movement history dialog's file.
QUrl movementHistoryDialog();
// Opens the movement history of a material over the screen (the overlay host) and waits until
// a tap beside it closes it.
QCoro::Task<> openMovementHistory(IMaterial material);
