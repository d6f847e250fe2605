#pragma once

#include "product.h"
#include "fieldRowsModel.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <qqmlintegration.h>

// A row of the product list.
struct ProductRow
{
    QString name;
    QString subTitle;
    QString imageUrl;
    QString price;
    bool operator==(const ProductRow &) const = default;
    static ProductRow of(const Product &product);
};

// The rows of the product list as QML reads them: "name", "subTitle" (group | category),
// "imageUrl" and "price" (in thousands), changed row by row.
class ProductRowsModel : public FieldRows<ProductRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the product list")

public:
    using Row = ProductRow;

    explicit ProductRowsModel(QObject *parent = nullptr);
};

// The owner's product list of a restaurant, or of one of its branches. The rows are
// DataProvider's shared products, sorted there in place when the list or the choice changes
// (newest first or by name) and held as sorted (shared, not copied), then narrowed by a name
// search without sorting or making rows again. A reload asks DataProvider for the list through
// the base's load (busy while it runs; the newest restaurant and branch win); the rows follow
// when DataProvider tells of the new list, and change row by row.
class ProductsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString masterId READ masterId WRITE setMasterId NOTIFY changed)
    // Empty for the whole restaurant.
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(int sortChoice READ sortChoice NOTIFY changed)
    // A row per shown product.
    Q_PROPERTY(ProductRowsModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    // The sort sheet's rows.
    enum Sort { newestFirst = 0, byName = 1 };
    static inline const QString refreshAnswer = QStringLiteral("refresh");

    explicit ProductsModel(QObject *parent = nullptr);

    QString masterId() const { return m_masterId; }
    void setMasterId(const QString &id);
    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    int sortChoice() const { return m_sort; }
    // The sort sheet's answer (what chooseSort stores); asks for a reload after the next frame.
    void setSortChoice(int choice);

    // Newest `modified` first, products without a date last; by name compares UTF-16 code units
    // (upper-case Latin before lower-case, Latin before Cyrillic).
    static bool newerFirst(const Product &a, const Product &b);
    static bool nameFirst(const Product &a, const Product &b);
    // The products whose lower-cased name holds the lower-cased search text (all for "").
    static QList<Product> matching(const QList<Product> &products, const QString &search);

    // The shared list as the choice sorted it, narrowed by the search.
    const QList<Product> &shown() const { return m_shown; }
    ProductRowsModel *rowsModel() const { return m_rows; }
    const QList<ProductRowsModel::Row> &rows() const { return m_rows->rows(); }
    int count() const { return int(m_shown.size()); }

    // DataProvider.reqProducts with the two ids.
    Q_INVOKABLE void refresh();
    // The sort sheet with the current choice; a choice is stored and a reload follows.
    Q_INVOKABLE void chooseSort();
    // The editor's product for a row, and a new product for the add button.
    Q_INVOKABLE QVariant productAt(int row) const;
    Q_INVOKABLE QVariant newProduct() const;
    // The editor closed with its answer: "refresh" reloads; from a row the shown list is emptied
    // first (the shared list itself while there is no search text).
    Q_INVOKABLE void editorClosed(bool fromRow, const QString &answer);

signals:
    void changed();
    // The screen starts its pull indicator, which reloads.
    void reloadRequested();

private:
    QString m_masterId;
    QString m_branchId;
    QString m_search;
    int m_sort = newestFirst;
    // Sorts the shared list by the choice, makes the row of every product, then narrows.
    void update();
    // Narrows the sorted list by the search and shows the rows: a keystroke only picks among
    // the rows already made.
    void narrow();

    // The filtered copy was emptied until the next list arrives.
    bool m_emptied = false;
    QList<Product> m_shown;
    // The shared list as sorted at the last rebuild, and the row and the lower-cased name of
    // each of its products.
    QList<Product> m_sorted;
    QList<ProductRowsModel::Row> m_allRows;
    QStringList m_lowerNames;
    ProductRowsModel *m_rows;
};
