#pragma once

#include "inventoryRecords.h"
#include "materialRecords.h"
#include "stockRecords.h"
#include "inventoryRowModel.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One stock document: a new one put together and saved, or a saved one looked at. A saved
// document is read-only; a new one passes to view mode once, on a successful save, and the
// screen stays open.
//
// - Create mode: title "<kind> бүртгэх", the branch chooser (the screen's branch, the chosen
//   branch when it opened) and the add icon (the stock document's materials picker over the
//   materials that have no line yet), editable lines (a tap chooses variants, the bin removes
//   the line with every line of the same material, size and colour), the note, and "Хадгалах"
//   while there is a line. A new document loads the restaurant's groups and materials first;
//   a failed load leaves those lists as they were.
// - View mode: title "<kind> харах", read-only lines and note, no controls.
//
// Lines show the price field on a purchase only and the price and quantity fields only once
// the line has a size. Saving needs a quantity (0 passes) and a size on every line; sale and
// loss lines go out with price 0, an empty purchase price as 0.
//
// Choosing variants offers the line's material's variants that no line stands for yet; the
// first chosen one fills a line that has no size, the others become new lines after it (a
// material not counted in pieces takes size 1 and skips a colour that a line of the same
// material already has, compared without regard to case).
class InvoicePageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // The kind (InvoiceType index).
    Q_PROPERTY(int kind READ kindIndex WRITE setKindIndex NOTIFY changed)
    // The inventory restaurant {"oid", "name", "code"}; InventoryProvider's when not given.
    Q_PROPERTY(QVariantMap iMaster READ iMaster WRITE setIMaster NOTIFY changed)
    // A saved document as the service sent it; empty for a new one.
    Q_PROPERTY(QVariantMap invoice READ invoiceData WRITE setInvoiceData NOTIFY changed)
    // The restaurant's materials as the service sent them.
    Q_PROPERTY(QVariantList materials READ materialsData WRITE setMaterialsData NOTIFY changed)
    Q_PROPERTY(bool isCreate READ isCreate NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subTitle READ subTitle NOTIFY changed)
    Q_PROPERTY(bool showSave READ showSave NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    // The lines, {"line" (as ParentItemWidget reads it), "key", "showQuantity", "showPrice"} each
    // (rows()), as a list model changed row by row.
    Q_PROPERTY(InventoryRowModel *lineModel READ lineModel CONSTANT)
    // The prompt of the empty document.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // A saved document that cannot be read: the failure, in place of the lines.
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)

public:
    explicit InvoicePageModel(QObject *parent = nullptr);

    int kindIndex() const { return static_cast<int>(m_kind); }
    void setKindIndex(int kind);
    InvoiceType kind() const { return m_kind; }
    QVariantMap iMaster() const { return m_iMaster; }
    void setIMaster(const QVariantMap &master);
    QString masterOid() const;
    QVariantMap invoiceData() const { return m_invoiceData; }
    void setInvoiceData(const QVariantMap &invoice);
    // The same from C++.
    void setInvoice(IInvoice invoice);
    QVariantList materialsData() const { return m_materialsData; }
    void setMaterialsData(const QVariantList &materials);
    void setMaterials(QList<IMaterial> materials) { m_materials = std::move(materials); }

    bool isCreate() const { return !m_given && !m_saved; }
    QString title() const;
    QString subTitle() const;
    bool showSave() const { return isCreate() && !m_lines.isEmpty(); }
    bool canSave() const { return showSave() && !busy(); }
    QString note() const { return m_note; }
    void setNote(const QString &note);
    QVariantList rows() const;
    InventoryRowModel *lineModel() { return &m_lineModel; }
    QString emptyText() const;
    QString loadError() const { return m_loadError; }

    const QList<IInvoiceItem> &lines() const { return m_lines; }
    const QList<IMaterial> &materials() const { return m_materials; }
    const QList<IGroup> &groups() const { return m_groups; }
    const std::optional<IInvoice> &saved() const { return m_invoice; }
    const std::optional<IBranch> &branch() const { return m_branch; }
    // The materials that have no line yet.
    QList<IMaterial> availableMaterials() const;

    // Opening: a saved document as it is; a new one loads the groups and materials (the view
    // model's load); the task is done when they are applied.
    Q_INVOKABLE void start();
    QCoro::Task<> startTask();
    // The branch chooser's choice: in create mode, the document's branch and InventoryProvider's
    // chosen one.
    Q_INVOKABLE void chooseBranch(const QString &oid);
    // The add icon: the materials picker, then its lines.
    Q_INVOKABLE void addMaterials();
    QCoro::Task<> addMaterialsTask();
    // The picker's answer: each line of a material that has no line yet, at the end.
    void addLines(const QList<IProductMaterial> &picked);
    // A tap on a line: the variants to add.
    Q_INVOKABLE void chooseVariant(int index);
    QCoro::Task<> chooseVariantTask(int index);
    // The variants the line's material offers: those no line stands for yet.
    QList<Imaterialitem> variantCandidates(int index) const;
    // The variants chosen for a line (the sheet's answer, in the order chosen).
    void applyVariants(int index, QList<Imaterialitem> chosen);
    Q_INVOKABLE void removeLine(int index);
    // Typing in a line's fields (the editor's numbers; an undefined value is none). The rows
    // are not rebuilt, so the field keeps its focus.
    Q_INVOKABLE void setLineValues(int index, const QVariant &qty, const QVariant &price);
    Q_INVOKABLE void save();
    // The same; done when the reply has been applied (at once when nothing was sent).
    QCoro::Task<> saveTask();

signals:
    void changed();
    void noteChanged();
    // The fields give up their focus.
    void focusCleared();

private:
    // The picker's lists of a new document; a list that did not come is none.
    struct Choices
    {
        std::optional<QList<IGroup>> groups;
        std::optional<QList<IMaterial>> materials;
    };
    static QCoro::Task<Result<Choices>> readChoices(QString masterId);
    void applySaved(const MyResult &result, const IInvoice &sent);

    // The line's material; a stand-in with only the id and no variants when none is known.
    IMaterial materialOf(const IInvoiceItem &line) const;
    bool standsFor(const IInvoiceItem &line, const Imaterialitem &variant, const IMaterial &material) const;

    InventoryRowModel m_lineModel;
    InvoiceType m_kind = InvoiceType::purchase;
    QVariantMap m_iMaster;
    QVariantMap m_invoiceData;
    QVariantList m_materialsData;
    bool m_given = false; // opened on a saved document
    bool m_saved = false; // the new document was saved here
    std::optional<IInvoice> m_invoice;
    QList<IInvoiceItem> m_lines;
    QList<IMaterial> m_materials;
    QList<IGroup> m_groups;
    std::optional<IBranch> m_branch;
    QString m_note;
    QString m_loadError;
};
