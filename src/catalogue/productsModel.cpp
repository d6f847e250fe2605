/*
 * Keeps the product list on screen in step with DataProvider's shared list. News of that list, or
 * a new sort choice, sorts the shared list and rebuilds the rows and the lower-case names beside
 * it; the search then narrows these to what is shown. Typing repeats only the narrowing, without
 * sorting again. Reloads are asked for by signal, and their result comes back through
 * DataProvider's news.
 */
#include "productsModel.h"

#include "dataProvider.h"
#include "extensions.h"
#include "filterSheets.h"
#include "lifetime.h"


ProductRow ProductRow::of(const Product &product)
{
    return {product.name, product.groupNameText() + QStringLiteral(" | ") + product.categoryName,
            product.imageUrlText(), ExtendedDouble::toExpand1K(product.price)};
}

ProductRowsModel::ProductRowsModel(QObject *parent)
    : FieldRows({{"name", [](const Row &r) { return QVariant(r.name); }},
                 {"subTitle", [](const Row &r) { return QVariant(r.subTitle); }},
                 {"imageUrl", [](const Row &r) { return QVariant(r.imageUrl); }},
                 {"price", [](const Row &r) { return QVariant(r.price); }}},
                parent)
{
}

ProductsModel::ProductsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new ProductRowsModel(this))
{
    connect(DataProvider::instance(), &DataProvider::productsChanged, this, [this] {
        // Fresh news ends the emptied state that editorClosed() sets; new search text or another
        // sort choice does not.
        m_emptied = false;
        update();
    });
    update();
}

void ProductsModel::update()
{
    DataProvider *data = DataProvider::instance();
    // Let go of the list held before, so that sorting the shared one does not copy it.
    m_sorted = {};
    // Any choice other than byName sorts by the newest change.
    data->sortProducts(m_sort == byName ? &ProductsModel::nameFirst : &ProductsModel::newerFirst);
    m_sorted = data->products();
    // Rows and lower-case names share their index with m_sorted, and narrow() relies on that, so
    // all three have to be rebuilt together.
    m_allRows.clear();
    m_allRows.reserve(m_sorted.size());
    m_lowerNames.clear();
    m_lowerNames.reserve(m_sorted.size());
    for (const Product &p : std::as_const(m_sorted)) {
        m_allRows << ProductRowsModel::Row::of(p);
        m_lowerNames << p.name.toLower();
    }
    narrow();
}

void ProductsModel::narrow()
{
    const QString wanted = m_search.toLower();
    m_shown.clear();
    QList<ProductRowsModel::Row> rows;
    if (!m_emptied && wanted.isEmpty()) {
        // Nothing typed: the whole list, shared rather than copied.
        m_shown = m_sorted;
        rows = m_allRows;
    } else if (!m_emptied) {
        for (qsizetype i = 0; i < m_sorted.size(); ++i) {
            if (m_lowerNames.at(i).contains(wanted)) {
                // Product and row are appended together, so productAt() finds the product behind a
                // visible row. The match may lie anywhere in the name: "TE" finds "Latte".
                m_shown.append(m_sorted.at(i));
                rows.append(m_allRows.at(i));
            }
        }
    }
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
    narrow();
}

void ProductsModel::setSortChoice(int choice)
{
    // The same choice is not skipped: it sorts again and asks for a reload as well.
    m_sort = choice;
    update();
    emit reloadRequested();
}

bool ProductsModel::newerFirst(const Product &a, const Product &b)
{
    // Dated products come before undated ones, and two undated ones count as equal. Answering true
    // for both orders of a pair would break the strict ordering a sort needs.
    if (!a.modified || !b.modified)
        return a.modified.has_value() && !b.modified.has_value();
    return *b.modified < *a.modified;
}

bool ProductsModel::nameFirst(const Product &a, const Product &b)
{
    // The comparison is by character code and so case-sensitive: "Zebra" comes before "apple".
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
    // The row counts within the narrowed list, not the whole one; outside it the answer is an
    // invalid QVariant.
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
        // With no search the shared list itself is cleared. During a search it is kept, and only
        // this model shows nothing until the next news.
        if (m_search.isEmpty()) {
            DataProvider::instance()->clearProducts();
        } else {
            // Set before update(), because narrow() reads the flag at its end.
            m_emptied = true;
            update();
        }
    }
    emit reloadRequested();
}
