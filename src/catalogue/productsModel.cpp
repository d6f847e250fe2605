#include "productsModel.h"

#include "dataProvider.h"
#include "extensions.h"
#include "filterSheets.h"
#include "lifetime.h"


ProductRowsModel::Row ProductRowsModel::Row::of(const Product &product)
{
    return {product.name, product.groupNameText() + QStringLiteral(" | ") + product.categoryName,
            product.imageUrlText(), ExtendedDouble::toExpand1K(product.price)};
}

int ProductRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProductRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case SubTitleRole:
        return row.subTitle;
    case ImageUrlRole:
        return row.imageUrl;
    case PriceRole:
        return row.price;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductRowsModel::roleNames() const
{
    return {{NameRole, "name"}, {SubTitleRole, "subTitle"}, {ImageUrlRole, "imageUrl"}, {PriceRole, "price"}};
}

ProductsModel::ProductsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new ProductRowsModel(this))
{
    connect(DataProvider::instance(), &DataProvider::productsChanged, this, [this] {
        m_emptied = false;
        update();
    });
    update();
}

void ProductsModel::update()
{
    DataProvider *data = DataProvider::instance();
    data->sortProducts(m_sort == byName ? &ProductsModel::nameFirst : &ProductsModel::newerFirst);
    m_shown = m_emptied ? QList<Product>() : matching(data->products(), m_search);
    QList<ProductRowsModel::Row> rows;
    rows.reserve(m_shown.size());
    for (const Product &p : std::as_const(m_shown))
        rows << ProductRowsModel::Row::of(p);
    m_rows->setRows(rows);
    emit changed();
}

void ProductsModel::setMasterId(const QString &id)
{
    if (id == m_masterId)
        return;
    m_masterId = id;
    emit changed();
}

void ProductsModel::setBranchId(const QString &id)
{
    if (id == m_branchId)
        return;
    m_branchId = id;
    emit changed();
}

void ProductsModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    update();
}

void ProductsModel::setSortChoice(int choice)
{
    m_sort = choice;
    update();
    emit reloadRequested();
}

bool ProductsModel::newerFirst(const Product &a, const Product &b)
{
    if (!a.modified || !b.modified)
        return a.modified.has_value() && !b.modified.has_value();
    return *b.modified < *a.modified;
}

bool ProductsModel::nameFirst(const Product &a, const Product &b)
{
    return a.name < b.name;
}

QList<Product> ProductsModel::matching(const QList<Product> &products, const QString &search)
{
    if (search.isEmpty())
        return products;
    const QString wanted = search.toLower();
    QList<Product> out;
    for (const Product &p : products) {
        if (p.name.toLower().contains(wanted))
            out.append(p);
    }
    return out;
}

void ProductsModel::refresh()
{
    // The rows follow DataProvider's news of the list; the reply itself is not read here.
    load([masterId = m_masterId, branchId = m_branchId] {
        return DataProvider::instance()->reqProducts(masterId, branchId);
    }, [](const MyResult &) {});
}

void ProductsModel::chooseSort()
{
    Lifetime::deliver(productFilterModal(m_sort), this, [this](std::optional<int> choice) {
        if (choice)
            setSortChoice(*choice);
    });
}

QVariant ProductsModel::productAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return {};
    return QVariant::fromValue(m_shown.at(row));
}

QVariant ProductsModel::newProduct() const
{
    return QVariant::fromValue(Product());
}

void ProductsModel::editorClosed(bool fromRow, const QString &answer)
{
    if (answer != refreshAnswer)
        return;
    if (fromRow) {
        if (m_search.isEmpty()) {
            DataProvider::instance()->clearProducts();
        } else {
            m_emptied = true;
            update();
        }
    }
    emit reloadRequested();
}
