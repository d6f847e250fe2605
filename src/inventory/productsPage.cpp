/*
 * Feeds two row lists from the inventory and menu products and carries out the page's actions on
 * them. A load runs from reload() through readAll(), which gathers four lists without touching the
 * model, to applyLists(), which takes over those that came. The constructor's handler on changed()
 * rebuilds the rows, so whoever alters the data must see that changed() is emitted afterwards. Row
 * numbers refer to the filtered lists; actions turn them into a copy or an id before they wait.
 * The longer actions are coroutines, each with a plain wrapper for QML.
 */
#include "productsPage.h"

#include "converters.h"
#include "datePickers.h"
#include "extensions.h"
#include "inventoryCore.h"
#include "inventoryEnums.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "materialsPicker.h"
#include "numberText.h"

#include <QJsonObject>
#include <QLoggingCategory>

namespace {
// A missing number reads as empty text, which keeps it apart from a real 0.
QString numberOrEmpty(std::optional<double> value)
{
    return value ? NumberText::decimal(*value) : QString();
}

// Only the name is lowered here; the caller must pass the search text already in lower case. An
// empty search text matches every name.
bool holds(const QString &name, const QString &lowered)
{
    return lowered.isEmpty() || name.toLower().contains(lowered);
}
} // namespace

ProductsPageModel::ProductsPageModel(QObject *parent)
    : ViewModel(parent)
{
    // The rows follow every change; only those that read differently are redrawn.
    connect(this, &ProductsPageModel::changed, this, [this] {
        // Both lists are rebuilt on each change, whichever page is open. The handler belongs to
        // the same object as the signal, so the rows are up to date when emit changed() returns.
        m_productModel.setRows(productRows());
        m_newProductModel.setRows(newProductRows());
    });
}

// Setting a master starts no load. reload() reads both masters' ids when it is called, so they
// must be set before start().
void ProductsPageModel::setMaster(const Master &master)
{
    m_master = master;
    emit changed();
}

void ProductsPageModel::setIMaster(const QVariantMap &master)
{
    m_iMaster = master;
    emit changed();
}

void ProductsPageModel::setPage(int page)
{
    // Values other than 0 and 1 are dropped without a signal, as is the page already shown.
    if (m_page == page || page < 0 || page > 1)
        return;
    m_page = page;
    emit changed();
}

void ProductsPageModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit changed();
}

// Computed afresh on each call from the two lists: with menu codes A, B, C and an inventory
// product of code B, the result is A and C. A product therefore leaves this list as soon as
// m_iProducts holds its code, with no bookkeeping of its own.
QList<Product> ProductsPageModel::newProducts() const
{
    QList<Product> out;
    for (const Product &p : m_products) {
        bool registered = false;
        for (const IProduct &ip : m_iProducts)
            registered = registered || ip.code == p.code;
        if (!registered)
            out.append(p);
    }
    return out;
}

// Keeps the order of m_iProducts but not its positions: a row number from page 0 is an index into
// this result, and must go through indexOfIProduct() before m_iProducts is changed.
QList<IProduct> ProductsPageModel::filteredIProducts() const
{
    const QString lowered = m_searchText.toLower();
    QList<IProduct> out;
    for (const IProduct &p : m_iProducts) {
        if (holds(p.name, lowered))
            out.append(p);
    }
    return out;
}

// Filters what newProducts() returns, so a registered product does not come back through a search.
// Rows of page 1 index this result.
QList<Product> ProductsPageModel::filteredProducts() const
{
    const QString lowered = m_searchText.toLower();
    QList<Product> out;
    const QList<Product> fresh = newProducts();
    for (const Product &p : fresh) {
        if (holds(p.name, lowered))
            out.append(p);
    }
    return out;
}

double ProductsPageModel::costOf(const IProduct &product)
{
    double sum = 0;
    // Lines of 500 × 2 and 100 × 3 give 1300; a third line without a price adds nothing.
    for (const IProductMaterial &line : product.productMaterials)
        sum += line.price.value_or(0) * line.qty.value_or(0);
    return sum;
}

std::optional<IMaterial> ProductsPageModel::materialOf(const IProductMaterial &line) const
{
    // Returns before the loop so that a missing id is not compared with the materials' ids.
    if (!line.materialId)
        return std::nullopt;
    for (const IMaterial &m : m_materials) {
        if (m.id == line.materialId)
            return m;
    }
    return std::nullopt;
}

QString ProductsPageModel::lineSubTitle(const IProductMaterial &line, const std::optional<IMaterial> &material)
{
    // An unknown material and one without a measure both leave this empty. An empty optional does
    // not equal IMeasureType::unit, so such lines take the total form below and get the unit
    // symbol only through value_or().
    const std::optional<IMeasureType> measure = material ? material->measure : std::nullopt;
    if (measure == IMeasureType::unit)
        return Lang::get(QStringLiteral("techcard_line_pieces"))
            .arg(numberOrEmpty(line.size), numberOrEmpty(line.qty), measureSymbol(IMeasureType::unit));
    return Lang::get(QStringLiteral("techcard_line_total"))
        .arg(numberOrEmpty(line.qty), measureSymbol(measure.value_or(IMeasureType::unit)));
}

QVariantList ProductsPageModel::productRows() const
{
    QVariantList rows;
    const QList<IProduct> shown = filteredIProducts();
    for (const IProduct &p : shown) {
        QVariantList lines;
        for (const IProductMaterial &line : p.productMaterials) {
            const std::optional<IMaterial> material = materialOf(line);
            // Without a price the amount stays blank; with a price but no quantity it shows the
            // money text of 0.
            const QString trailing =
                line.price ? ExtendedDouble::toMoneyWithCurrency(*line.price * line.qty.value_or(0)) : QString();
            lines.append(QVariantMap{{QStringLiteral("title"), material ? material->name.value_or(QString()) : QString()},
                                     {QStringLiteral("subTitle"), lineSubTitle(line, material)},
                                     {QStringLiteral("trailing"), trailing}});
        }
        const QString editKey = p.productMaterials.isEmpty() ? QStringLiteral("inventory_add")
                                                             : QStringLiteral("inventory_update");
        // The cost in the title is summed again from the lines at each rebuild, so it follows a
        // card that was read again. The oid is the stable key of the row; its position shifts with
        // the search text.
        rows.append(QVariantMap{{QStringLiteral("oid"), p.oid},
                                {QStringLiteral("title"), p.name + QLatin1Char('(') + ExtendedDouble::toMoneyWithCurrency(costOf(p)) + QLatin1Char(')')},
                                {QStringLiteral("folded"), p.display},
                                {QStringLiteral("editLabel"), Lang::get(editKey)},
                                {QStringLiteral("lines"), lines}});
    }
    return rows;
}

QVariantList ProductsPageModel::newProductRows() const
{
    QVariantList rows;
    const QList<Product> shown = filteredProducts();
    for (const Product &p : shown) {
        // The mark is found by id rather than stored in the product, so it holds however the rows
        // are filtered.
        bool checked = false;
        for (const Product &c : m_chosen)
            checked = checked || c.id == p.id;
        rows.append(QVariantMap{{QStringLiteral("title"), p.name},
                                {QStringLiteral("subTitle"),
                                 Lang::get(QStringLiteral("techcard_ingredients")).arg(p.ingreds.size())},
                                {QStringLiteral("checked"), checked}});
    }
    return rows;
}

QString ProductsPageModel::buttonTitle() const
{
    if (m_chosen.isEmpty())
        return Lang::get(QStringLiteral("techcard_choose_all"));
    // Counts the whole choice: with 3 chosen and 2 of them hidden by the search text, the title
    // still says 3, and 3 are registered.
    return Lang::get(QStringLiteral("techcard_add_chosen")).arg(m_chosen.size());
}

QString ProductsPageModel::productsEmptyText() const
{
    // After a failed load the failure speaks, not an empty list.
    if (busy() || !error().isEmpty() || !filteredIProducts().isEmpty())
        return QString();
    // The unfiltered list decides between the two texts: empty means there are no inventory
    // products, otherwise the search text hides them.
    return Lang::get(m_iProducts.isEmpty() ? QStringLiteral("techcard_none") : QStringLiteral("techcard_no_match"));
}

QString ProductsPageModel::newProductsEmptyText() const
{
    if (busy() || !error().isEmpty() || !filteredProducts().isEmpty())
        return QString();
    return Lang::get(newProducts().isEmpty() ? QStringLiteral("techcard_all_registered")
                                             : QStringLiteral("techcard_no_match"));
}

// Loads without the overlay, unlike refresh().
void ProductsPageModel::start()
{
    reload(false);
}

QCoro::Task<> ProductsPageModel::startTask()
{
    start();
    // Asked for only after start() has begun the load it is to wait for.
    QCoro::Task<bool> waiting = untilLoaded();
    co_await std::move(waiting);
}

void ProductsPageModel::refresh()
{
    // The lists stay on screen under the overlay while everything loads again.
    reload(true);
}

QCoro::Task<> ProductsPageModel::refreshTask()
{
    refresh();
    QCoro::Task<bool> waiting = untilLoaded();
    co_await std::move(waiting);
}

void ProductsPageModel::reload(bool showLoading)
{
    // The ids are copied into the lambda, so the read keeps the values of this moment even if a
    // master is set while it runs, and it needs no access to the model.
    const QString masterId = m_master.id;
    const QString oid = masterOid();
    load(
        [masterId, oid, showLoading] {
            return readShowingLoading<Result<Lists>>(showLoading, [masterId, oid] { return readAll(masterId, oid); });
        },
        [this](const Result<Lists> &lists) { applyLists(lists); });
    // The empty-list texts depend on busy() and error() but notify through changed(), so it is
    // emitted once here as well as when the lists arrive.
    emit changed();
}

// A load can succeed in part: if only the materials fail, the other three lists are replaced, the
// old materials stay and the failure text is set. The choice in m_chosen is not touched.
void ProductsPageModel::applyLists(const Result<Lists> &lists)
{
    if (lists) {
        if (lists->products)
            m_products = *lists->products;
        if (lists->iProducts)
            m_iProducts = *lists->iProducts;
        if (lists->groups)
            m_groups = *lists->groups;
        if (lists->materials)
            m_materials = *lists->materials;
        if (!lists->failure.isEmpty())
            setError(lists->failure);
    }
    emit changed();
}


// Static, with both ids taken by value: the coroutine keeps its own copies across each wait and
// does not depend on the page still existing.
QCoro::Task<Result<ProductsPageModel::Lists>> ProductsPageModel::readAll(QString masterId, QString oid)
{
    // Lives in the coroutine's frame, so the pointers to its failure text given to the four steps
    // stay valid while they are awaited.
    Lists lists;
    // 1. The menu products of the main service, all branches.
    auto menu = readStep<QList<Product>>([masterId] { return Master::requestProducts(masterId, QString()); },
                                         [](const MyResult &r, QString *why) { return dataToProducts(r, why); },
                                         "menu products", &lists.failure);
    lists.products = co_await std::move(menu);
    // 2. The inventory products with their lines.
    auto products = readStep<QList<IProduct>>([oid] { return IProduct::getProducts(oid); },
                                              [](const MyResult &r, QString *why) { return IProduct::fromListJson(r.data, why); },
                                              "inventory products", &lists.failure);
    lists.iProducts = co_await std::move(products);
    // 3. The restaurant's groups.
    auto groups = readStep<QList<IGroup>>([oid] { return IGroup::getGroups(oid); },
                                          [](const MyResult &r, QString *why) { return IGroup::fromListJson(r.data, why); },
                                          "material groups", &lists.failure);
    lists.groups = co_await std::move(groups);
    // 4. The restaurant's materials.
    auto materials = readStep<QList<IMaterial>>([oid] { return IMaterial::getMaterials(oid); },
                                                [](const MyResult &r, QString *why) { return IMaterial::fromListJson(r.data, why); },
                                                "inventory materials", &lists.failure);
    lists.materials = co_await std::move(materials);
    co_return lists;
}


// Does not emit changed(); the caller does once this is done. A failed read sets the error and
// keeps the old list.
QCoro::Task<> ProductsPageModel::fetchIProducts()
{
    QString failure;
    const QString oid = masterOid();
    auto reading = readStep<QList<IProduct>>([oid] { return IProduct::getProducts(oid); },
                                             [](const MyResult &r, QString *why) { return IProduct::fromListJson(r.data, why); },
                                             "inventory products", &failure);
    // Two layers: the outer value is empty when the page is gone, and then no member may be
    // touched; the inner one is empty when the read failed.
    const auto read = co_await Lifetime::whileAlive(this, std::move(reading));
    if (!read)
        co_return;
    if (*read)
        m_iProducts = **read;
    else
        setError(failure);
}

// Gives a position in the unfiltered list, or -1 when the id is no longer there. The position
// holds only until m_iProducts changes, so look it up again after each wait.
qsizetype ProductsPageModel::indexOfIProduct(const QString &oid) const
{
    for (qsizetype i = 0; i < m_iProducts.size(); ++i) {
        if (m_iProducts.at(i).oid == oid)
            return i;
    }
    return -1;
}

void ProductsPageModel::toggleNew(int row)
{
    const QList<Product> shown = filteredProducts();
    if (row < 0 || row >= shown.size())
        return;
    const QString id = shown.at(row).id;
    for (qsizetype i = 0; i < m_chosen.size(); ++i) {
        if (m_chosen.at(i).id == id) {
            m_chosen.removeAt(i);
            emit changed();
            // Leaves at once, because the removal has shifted the positions the loop was counting
            // on.
            return;
        }
    }
    // A copy of the product is kept, so the choice does not depend on the row staying visible.
    m_chosen.append(shown.at(row));
    emit changed();
}

void ProductsPageModel::setFolded(int row, bool folded)
{
    const QList<IProduct> shown = filteredIProducts();
    if (row < 0 || row >= shown.size())
        return;
    // The shown list is a copy; the flag has to be written into m_iProducts or the next rebuild
    // would lose it.
    const qsizetype at = indexOfIProduct(shown.at(row).oid);
    if (at < 0)
        return;
    m_iProducts[at].display = folded;
    emit changed();
}

void ProductsPageModel::pressButton()
{
    Lifetime::deliver(pressButtonTask(), this, [] {});
}

// Takes two presses from an empty choice: the first only fills it, so the user sees what is
// marked, and the second sends it.
QCoro::Task<> ProductsPageModel::pressButtonTask()
{
    if (m_chosen.isEmpty()) {
        // Every unregistered product, also those the search text hides.
        m_chosen = newProducts();
        emit changed();
        co_return;
    }
    QList<IProduct> adding;
    // The const view keeps the loop from detaching the implicitly shared list.
    for (const Product &p : std::as_const(m_chosen)) {
        IProduct ip;
        ip.name = p.name;
        // The code is the tie to the menu product: once the service returns it, newProducts()
        // stops listing that product.
        ip.code = p.code;
        ip.masterId = masterOid();
        adding.append(ip);
    }
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto sending = showLoadingWithRequest([adding] { return IProduct::addProducts(adding); });
    const auto added = co_await Lifetime::whileAlive(this, std::move(sending));
    // If the page is gone nothing may be touched; if the request did not succeed the choice stays,
    // ready for another press.
    if (!added || !*added)
        co_return;
    m_chosen.clear();
    emit changed();
    // Registering changes only the inventory products, so the other three lists are not loaded
    // again. Until this read ends, the new products still stand on page 1, unmarked.
    QCoro::Task<> reloading = fetchIProducts();
    if (!co_await Lifetime::whileAlive(this, std::move(reloading)))
        co_return;
    emit changed();
}

void ProductsPageModel::editProduct(int row)
{
    Lifetime::deliver(editProductTask(row), this, [] {});
}

QCoro::Task<> ProductsPageModel::editProductTask(int row)
{
    const QList<IProduct> shown = filteredIProducts();
    if (row < 0 || row >= shown.size())
        co_return;
    // Copied before the picker opens, since the row may mean another product, or none, by the time
    // it closes.
    const IProduct product = shown.at(row);
    // The picker sends the lines' changes itself; what it answers does not matter here.
    QCoro::Task<std::optional<QList<IProductMaterial>>> picking =
        openMaterialsPicker(masterOid(), product, m_groups, m_materials, false);
    // Only the page's end stops here. A picker closed without an answer still leads to the read
    // below, because lines may already have been changed through it.
    if (!co_await Lifetime::whileAlive(this, std::move(picking)))
        co_return;
    QCoro::Task<> reading = rereadProduct(product.oid);
    co_await std::move(reading);
}

void ProductsPageModel::deleteProduct(int row)
{
    Lifetime::deliver(deleteProductTask(row), this, [] {});
}

QCoro::Task<> ProductsPageModel::deleteProductTask(int row)
{
    const QList<IProduct> shown = filteredIProducts();
    if (row < 0 || row >= shown.size())
        co_return;
    // Reached only for a row that exists, and before the question is put.
    emit searchFocusCleared();
    // The row's own product, whatever the search text does meanwhile.
    const QString oid = shown.at(row).oid;
    // The list loses the product only while the page lives.
    std::function<void()> removed = Lifetime::bound(this, [this, oid] {
        // Looked up at this point rather than before the question, since a load may have replaced
        // or reordered the list in the meantime.
        const qsizetype at = indexOfIProduct(oid);
        if (at >= 0)
            m_iProducts.removeAt(at);
        emit changed();
    });
    // The request is made inside the callback handed to the question, not before it. Both lambdas
    // hold copies, so they do not rely on this coroutine's variables.
    auto asking = askYesNo([oid, removed] { return sendThen([oid] { return IProduct::deleteProduct(oid); }, removed); });
    co_await std::move(asking);
}


void ProductsPageModel::adjustCost()
{
    Lifetime::deliver(adjustCostTask(), this, [] {});
}

QCoro::Task<> ProductsPageModel::adjustCostTask()
{
    QCoro::Task<std::optional<DayRange>> asking =
        monthDialogBetween(std::nullopt, std::nullopt, Lang::get(QStringLiteral("techcard_adjust_cost")));
    const auto picked = co_await Lifetime::whileAlive(this, std::move(asking));
    // Ends here both when the page is gone and when no range was picked.
    if (!picked || !*picked)
        co_return;
    QCoro::Task<> sending = sendCostAdjustment((*picked)->start, (*picked)->end);
    co_await std::move(sending);
}

QCoro::Task<> ProductsPageModel::sendCostAdjustment(QDate first, QDate last)
{
    // Checked before the swap, so an invalid day sends nothing.
    if (!first.isValid() || !last.isValid())
        co_return;
    // Days given in reverse are accepted: 31 May and 1 May become 1 May to 31 May.
    if (last < first)
        std::swap(first, last);
    const QString oid = masterOid();
    const QDateTime from = first.startOfDay();
    // The end of the day makes the last day count in full, and lets a range of one day cover that
    // whole day instead of a single instant.
    const QDateTime to = last.endOfDay();
    auto sending = showLoadingWithRequest([oid, from, to] { return IProduct::setProductMaterialsPrice(oid, from, to); });
    const auto sent = co_await Lifetime::whileAlive(this, std::move(sending));
    // After a request that did not succeed, the lists are not loaded again.
    if (!sent || !*sent)
        co_return;
    // The new prices and costs.
    reload(false);
    QCoro::Task<bool> reloading = untilLoaded();
    co_await std::move(reloading);
}

// Replaces one product without loading the lists. The request's error handler is empty, so a
// failed request changes nothing on the page.
QCoro::Task<> ProductsPageModel::rereadProduct(QString oid)
{
    QCoro::Task<> running = noReturnRequest(
        [oid] { return IProductMaterial::getProductMaterial(oid); },
        Lifetime::bound(this,
                        [this, oid](const MyResult &result) {
                            // The reason logged when the answer is no JSON object; fromJson()
                            // receives the same string for its own reason.
                            QString why = QStringLiteral("not an object");
                            const auto read = result.data.isObject()
                                                  ? IProduct::fromJson(result.data.toObject(), &why)
                                                  : std::nullopt;
                            if (!read) {
                                qWarning().noquote() << "the technology card cannot be read:" << why;
                                return;
                            }
                            // The product may have left the list while the request ran; it is then
                            // not added back.
                            const qsizetype at = indexOfIProduct(oid);
                            if (at < 0)
                                return;
                            m_iProducts[at] = *read;
                            // The line above replaces the whole record, this flag included, so it
                            // has to be set afterwards.
                            m_iProducts[at].display = true;
                            emit changed();
                        }),
        [](const QString &) {});
    co_await std::move(running);
}
