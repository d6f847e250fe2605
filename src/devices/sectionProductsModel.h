#pragma once

#include "deviceRolePart.h"
#include "gadgetListModel.h"
#include "section.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The chips and the filter of the section products screen.
namespace SectionProductFilter {
// The chip that shows everything, and the chip of products without a group or category (a name
// that is blank after trimming).
inline const QString all = QStringLiteral("Бүгдийг харах");
inline const QString none = QStringLiteral("Ангилалгүй");

// The distinct group names in the order first met (blank: none), then all.
QStringList groups(const QList<SectionProduct> &products);
// The distinct category names of the group's products (blank: none) and all, sorted by the
// texts' character codes.
QStringList categories(const QList<SectionProduct> &products, const QString &group);
// The indexes of the products of the group and the category whose name holds the search text,
// both in lower case.
QList<int> filtered(const QList<SectionProduct> &products, const QString &group, const QString &category,
                    const QString &search);
} // namespace SectionProductFilter

// One shown row of the section products screen: the product, its price as the money text with
// "₮", whether the section prepares it and whether its request runs.
struct SectionProductRow
{
    Q_GADGET
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString productName MEMBER productName)
    Q_PROPERTY(QString priceText MEMBER priceText)
    Q_PROPERTY(bool isMatched MEMBER isMatched)
    Q_PROPERTY(bool isLoading MEMBER isLoading)

public:
    QString productId;
    QString productName;
    QString priceText;
    bool isMatched = false;
    bool isLoading = false;

    bool operator==(const SectionProductRow &) const = default;
};

// The section products screen: which products of the branch the kitchen role's section
// prepares. The products are the detail's device's section list, changed in place; a row's tap
// assigns or unassigns one product, "add_all" and "remove_all" every one of the list.
class SectionProductsModel : public DeviceRolePart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList groups READ groups NOTIFY changed)
    Q_PROPERTY(QStringList categories READ categories NOTIFY changed)
    Q_PROPERTY(QString group READ group WRITE chooseGroup NOTIFY changed)
    Q_PROPERTY(QString category READ category WRITE chooseCategory NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    // The filtered rows (SectionProductRow), changed row by row: a tap, a filter or a reload of
    // the detail redraws only the rows that read differently.
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)

public:
    explicit SectionProductsModel(QObject *parent = nullptr);

    QString title() const;
    QStringList groups() const;
    QStringList categories() const;
    QString group() const { return m_group; }
    QString category() const { return m_category; }
    QString search() const { return m_search; }
    GadgetListModel *rows() const { return m_rows; }

    // A group chip: the group, the category back to all.
    void chooseGroup(const QString &group);
    void chooseCategory(const QString &category);
    void setSearch(const QString &text);

    // A tap on a filtered row; ignored while that row's request runs.
    Q_INVOKABLE void toggle(int row);
    QCoro::Task<> change(QString productId);
    // "add_all" (true) or "remove_all" (false), inside the loading overlay.
    Q_INVOKABLE void setAll(bool isAdd);
    QCoro::Task<bool> changeAll(bool isAdd);

    static inline int spinnerTailMs = 300;

private:
    QList<SectionProduct> *products() const;
    // The rows as the list and the filter now stand.
    void showRows();

    GadgetListModel *m_rows;

    QString m_group = SectionProductFilter::all;
    QString m_category = SectionProductFilter::all;
    QString m_search;
};
