#include "productsModel.h"

#include "dataProvider.h"
#include "extensions.h"
#include "filterSheets.h"
#include "lifetime.h"

#include <QVariantMap>

ProductsModel::ProductsModel(QObject *parent)
    : ViewModel(parent)
{
    connect(DataProvider::instance(), &DataProvider::productsChanged, this, [this] {
        m_emptied = false;
        emit changed();
    });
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
    emit changed();
}

void ProductsModel::setSortChoice(int choice)
{
    m_sort = choice;
    emit changed();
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

QList<Product> ProductsModel::shown() const
{
    DataProvider *data = DataProvider::instance();
    data->sortProducts(m_sort == byName ? &ProductsModel::nameFirst : &ProductsModel::newerFirst);
    if (m_emptied)
        return {};
    return matching(data->products(), m_search);
}

QVariantList ProductsModel::rows() const
{
    QVariantList out;
    for (const Product &p : shown()) {
        out.append(QVariantMap{{QStringLiteral("name"), p.name},
                               {QStringLiteral("subTitle"), p.groupNameText() + QStringLiteral(" | ") + p.categoryName},
                               {QStringLiteral("imageUrl"), p.imageUrlText()},
                               {QStringLiteral("price"), ExtendedDouble::toExpand1K(p.price)}});
    }
    return out;
}

void ProductsModel::refresh()
{
    Lifetime::deliver(DataProvider::instance()->reqProducts(m_masterId, m_branchId), this, [](const MyResult &) {});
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
    const QList<Product> list = shown();
    if (row < 0 || row >= list.size())
        return {};
    return QVariant::fromValue(list.at(row));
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
            emit changed();
        }
    }
    emit reloadRequested();
}
