#pragma once

#include "enums.h"
#include "fieldRowsModel.h"
#include "menu.h"
#include "viewModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// A product of the rearranged list as its row shows it.
struct ProductOrderRow
{
    QString id;
    QString name;
    double price = 0;
    double discountedPrice = 0;
    bool operator==(const ProductOrderRow &) const = default;
};

// The rearranged products as QML reads them: "id", "name", "price" and "discountedPrice" per
// product, in list order, changed row by row.
class ProductOrderRowsModel : public FieldRows<ProductOrderRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the product order")

public:
    using Row = ProductOrderRow;

    explicit ProductOrderRowsModel(QObject *parent = nullptr);
};

// The product order of a branch's menu: the menu's groups and the selected group's categories
// in the menu's own style, and under them the products of the selected category (or group) as
// a numbered list that the owner rearranges. The screen works on the shared menu, which it loads.
//
// Each rearrangement is one batch of updates, PUT "product?field=order" for every product whose
// place differs from the one the service last stored, in list order, one after another. A newer
// rearrangement supersedes a batch on its way: the batch ends after its update in flight and the
// new one sends what is still to send. A refused update ends its batch and is told. Tapping a row
// does nothing: this screen never touches the cart.
class ProductOrderModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY branchIdChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    Q_PROPERTY(ProductOrderRowsModel *products READ productsModel CONSTANT)
    Q_PROPERTY(QString listKey READ listKey NOTIFY changed)
    Q_PROPERTY(bool showsGroupGrid READ showsGroupGrid NOTIFY changed)
    Q_PROPERTY(bool gridText READ gridText NOTIFY changed)
    Q_PROPERTY(double groupPadding READ groupPadding NOTIFY changed)
    Q_PROPERTY(double groupRadius READ groupRadius NOTIFY changed)
    Q_PROPERTY(double productPadding READ productPadding NOTIFY changed)
    Q_PROPERTY(double productRadius READ productRadius NOTIFY changed)
    Q_PROPERTY(QString backgroundColor READ backgroundColor NOTIFY changed)
    Q_PROPERTY(QString groupIconColor READ groupIconColor NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit ProductOrderModel(QObject *parent = nullptr);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);

    QVariantList groups() const;
    QVariantList categories() const;
    ProductOrderRowsModel *productsModel() const { return m_rows; }
    const QList<Product> &productList() const { return m_products; }
    QString listKey() const { return m_listKey; }
    bool showsGroupGrid() const;
    bool gridText() const { return m_groupModel == MenuGroupModel::gridText; }
    // The group grid's columns and the group area's height for the page's width.
    Q_INVOKABLE int groupColumns(double width) const;
    Q_INVOKABLE double groupAreaHeightFor(double width) const;
    double groupPadding() const { return m_style.groupPadding; }
    double groupRadius() const { return m_style.groupRadius; }
    double productPadding() const { return m_style.productPadding; }
    double productRadius() const { return m_style.productRadius; }
    QString backgroundColor() const { return m_style.backgroundColor; }
    QString groupIconColor() const { return m_style.groupIconColor; }
    bool saving() const { return m_sending; }

    // The group area's height for a layout, the number of groups and the safe-area width: 0
    // without groups or for the floating button; 56 for stack; 64 for the strips; otherwise the
    // grid of at most 8 groups with the padding around and between its rows.
    static double groupAreaHeight(MenuGroupModel layout, bool fab, int groupCount, double padding, double safeWidth);
    // Where a row dropped at `to` (counted before the row is taken out) ends: one less when it
    // moves down.
    static int droppedAt(int from, int to);

    // After the first frame: loads the branch's menu.
    Q_INVOKABLE void start() { refresh(); }
    // Loads the branch's menu (busy while it runs); a failure is told, then the page closes.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void tapGroup(const QString &groupId);
    Q_INVOKABLE void tapCategory(const QString &categoryId);
    // A row dropped: moves it and saves the new places.
    Q_INVOKABLE void move(int from, int to);
    // A tap on a row: nothing (the cart is not this screen's).
    Q_INVOKABLE void tapProduct(int) {}
    // Resolves when no batch is on its way.
    QCoro::Task<> idle();

signals:
    void branchIdChanged();
    void changed();
    void savingChanged();
    // The screen closes: "refresh" by its back button, "" after a failed load.
    void closeRequested(const QString &result);
    void batchDone();

private:
    // The rows follow the products; then changed().
    void update();
    void rebuild();
    void menuLoaded(const MyResult &reply);
    void startBatch();
    QCoro::Task<> sendBatches();

    QString m_branchId;
    MenuStyles m_style;
    MenuGroupModel m_groupModel = MenuGroupModel::gridText;
    bool m_fab = false;
    QString m_selectedGroupId;
    bool m_hasSelectedGroup = false;
    QString m_listKey;
    QList<Product> m_products;
    ProductOrderRowsModel *m_rows;
    // The place the service last stored for each product, by id.
    QHash<QString, qint64> m_stored;
    int m_generation = 0;
    bool m_sending = false;
};
