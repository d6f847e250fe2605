#pragma once

#include "master.h"
#include "materialRecords.h"
#include "product.h"
#include "inventoryRowModel.h"
#include "stockRecords.h"
#include "viewModel.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The technology cards (ProductsPage.qml): the recipe of each menu product in the inventory.
// The menu products live on the main service; the inventory keeps its own product per menu
// product, tied to it by code, with the card lines (materials with their variant, quantity and
// price) from which the product's cost follows.
//
// Page 0 lists the inventory products, each a folding row titled with its name and summed cost,
// its lines when unfolded, and its edit ("Нэмэх" without lines, else "Шинэчлэх") and delete
// buttons. Page 1 lists the menu products whose code no inventory product has; the button below
// chooses them all when none is chosen, else registers the chosen ones. The search text filters
// both pages by name, whatever the case.
//
// Loading asks, one after the other, the menu products, the inventory products, the groups and
// the materials; a failed step leaves its list as it was and the next one runs all the same,
// and the page says that something failed. Deleting asks first, as every inventory deletion.
class ProductsPageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Master master READ master WRITE setMaster NOTIFY changed)
    // {oid, name, code} of the inventory restaurant.
    Q_PROPERTY(QVariantMap iMaster READ iMaster WRITE setIMaster NOTIFY changed)
    // A load under way (the base's busy).
    Q_PROPERTY(bool loading READ busy NOTIFY busyChanged)
    // The failure of the last load ("" when every step succeeded): the base's error.
    Q_PROPERTY(QString loadError READ error NOTIFY errorChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // Page 0: {oid, title, folded, editLabel, lines: [{title, subTitle, trailing}]} per shown
    // inventory product (productRows()), as a list model changed row by row.
    Q_PROPERTY(InventoryRowModel *productModel READ productModel CONSTANT)
    // Page 1: {title, subTitle, checked} per shown menu product (newProductRows()), the same way.
    Q_PROPERTY(InventoryRowModel *newProductModel READ newProductModel CONSTANT)
    // The badge: every unregistered menu product, filtered or not.
    Q_PROPERTY(int newProductCount READ newProductCount NOTIFY changed)
    Q_PROPERTY(bool showButton READ showButton NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    // What each page shows when its list is empty ("" while it has rows, while loading or after
    // a failed load).
    Q_PROPERTY(QString productsEmptyText READ productsEmptyText NOTIFY changed)
    Q_PROPERTY(QString newProductsEmptyText READ newProductsEmptyText NOTIFY changed)

public:
    explicit ProductsPageModel(QObject *parent = nullptr);

    Master master() const { return m_master; }
    void setMaster(const Master &master);
    QVariantMap iMaster() const { return m_iMaster; }
    void setIMaster(const QVariantMap &master);
    QString loadError() const { return error(); }
    int page() const { return m_page; }
    void setPage(int page);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    QVariantList productRows() const;
    InventoryRowModel *productModel() { return &m_productModel; }
    InventoryRowModel *newProductModel() { return &m_newProductModel; }
    QVariantList newProductRows() const;
    int newProductCount() const { return int(newProducts().size()); }
    bool showButton() const { return m_page == 1 && newProductCount() > 0; }
    QString buttonTitle() const;
    QString productsEmptyText() const;
    QString newProductsEmptyText() const;

    const QList<IProduct> &iProducts() const { return m_iProducts; }
    const QList<Product> &products() const { return m_products; }
    const QList<IGroup> &groups() const { return m_groups; }
    const QList<IMaterial> &materials() const { return m_materials; }
    const QList<Product> &chosen() const { return m_chosen; }
    // The menu products whose code no inventory product has.
    QList<Product> newProducts() const;
    // The inventory products and the new menu products whose name holds the search text.
    QList<IProduct> filteredIProducts() const;
    QList<Product> filteredProducts() const;

    // A product's cost: the sum over its lines of price times quantity, a missing one as 0.
    static double costOf(const IProduct &product);
    // A line's subtitle: for a material counted in pieces "хэмжээ: <size>, тоо: <qty>ш",
    // otherwise "нийт: <qty> <unit letter>" ("ш" when the material is unknown).
    static QString lineSubTitle(const IProductMaterial &line, const std::optional<IMaterial> &material);
    std::optional<IMaterial> materialOf(const IProductMaterial &line) const;

    // Everything loaded (the view model's load: the newest load wins); the task is done when
    // the newest load's lists are shown.
    Q_INVOKABLE void start();
    QCoro::Task<> startTask();
    // The refresh icon: everything loaded again under the loading overlay.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshTask();

    // A shown row of page 1 into or out of the choice.
    Q_INVOKABLE void toggleNew(int row);
    // A row of page 0 folded or unfolded.
    Q_INVOKABLE void setFolded(int row, bool folded);
    // The button of page 1: chooses every new product when none is chosen, else registers the
    // chosen ones.
    Q_INVOKABLE void pressButton();
    QCoro::Task<> pressButtonTask();
    // "Нэмэх"/"Шинэчлэх" of a shown row of page 0: the technology-card picker on that product
    // (closed only by its own controls), then the product read again, whatever it answered.
    Q_INVOKABLE void editProduct(int row);
    QCoro::Task<> editProductTask(int row);
    // "Устгах" of a shown row of page 0: asks, then deletes that product.
    Q_INVOKABLE void deleteProduct(int row);
    QCoro::Task<> deleteProductTask(int row);
    // The money icon: the range calendar, then the cost adjustment over the picked days.
    Q_INVOKABLE void adjustCost();
    QCoro::Task<> adjustCostTask();
    // Asks the service to set the card lines' prices over the days (from the start of the first
    // to the end of the last), then loads everything again.
    QCoro::Task<> sendCostAdjustment(QDate first, QDate last);
    // Reads a product again (after its card was edited) and puts it in place of the shown one;
    // a failure keeps the old one.
    QCoro::Task<> rereadProduct(QString oid);

signals:
    void changed();
    // The search field gives up its focus.
    void searchFocusCleared();

private:
    // What one load read: each list that came (a failed step leaves its list as it was) and the
    // first failure's text.
    struct Lists
    {
        std::optional<QList<Product>> products;
        std::optional<QList<IProduct>> iProducts;
        std::optional<QList<IGroup>> groups;
        std::optional<QList<IMaterial>> materials;
        QString failure;
    };
    // The four reads, one after the other; a failed one does not stop the next.
    static QCoro::Task<Result<Lists>> readAll(QString masterId, QString oid);
    // Loads everything (under the overlay when asked) through the view model's load.
    void reload(bool showLoading);
    void applyLists(const Result<Lists> &lists);
    // The inventory products alone, read again (after products were registered).
    QCoro::Task<> fetchIProducts();

    InventoryRowModel m_productModel;
    InventoryRowModel m_newProductModel;
    QString masterOid() const { return m_iMaster.value(QStringLiteral("oid")).toString(); }
    qsizetype indexOfIProduct(const QString &oid) const;

    Master m_master;
    QVariantMap m_iMaster;
    int m_page = 0;
    QString m_searchText;
    QList<IProduct> m_iProducts;
    QList<Product> m_products;
    QList<IGroup> m_groups;
    QList<IMaterial> m_materials;
    QList<Product> m_chosen;
};
