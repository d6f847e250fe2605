/*
 * Drives two product sheets. The container chooser keeps a working choice and hands it back as a
 * string once it is confirmed. The more-actions sheet sends its changes to the service while it is
 * open, so its answer reports the resulting product even after a plain dismissal. In both, the
 * modal coroutine holds the model until the sheet answers and then reads the result from it.
 */
#include "productActionSheets.h"

#include "catalogueSheetHost.h"
#include "converters.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "overlaySend.h"
#include "productBranchesSheet.h"
#include "screenMetrics.h"

#include <algorithm>

// ---- containers ----

ProductPackagesModel::ProductPackagesModel(Product product, QObject *parent)
    : QObject(parent)
    , m_product(std::move(product))
    , m_choice(m_product.packageId)
{
    // No rows are stored: rows() and count() read the shared list at each call, so passing the
    // signal on is enough to refresh them.
    connect(DataProvider::instance(), &DataProvider::productsChanged, this, &ProductPackagesModel::changed);
}

QList<Product> ProductPackagesModel::containers() const
{
    QList<Product> out;
    for (const Product &p : DataProvider::instance()->products()) {
        if (p.isPackage)
            out.append(p);
    }
    return out;
}

QVariantList ProductPackagesModel::rows() const
{
    QVariantList out;
    for (const Product &p : containers())
        out.append(QVariantMap{{QStringLiteral("id"), p.id},
                               {QStringLiteral("name"), p.name},
                               {QStringLiteral("chosen"), m_choice && *m_choice == p.id}});
    return out;
}

// Three rows in a safe area of 800 give (192 + 204) / 800 = 0.495; ten rows give 844 / 800, which
// is capped at 0.95. A height of zero or less takes the cap directly and avoids the division.
double ProductPackagesModel::share(int rows, double safeAreaHeight)
{
    if (safeAreaHeight <= 0)
        return 0.95;
    return std::min(0.95, (64.0 * rows + 100 + 88 + 16) / safeAreaHeight);
}

double ProductPackagesModel::share() const
{
    return share(count(), ScreenMetrics::current().safeHeight());
}

void ProductPackagesModel::tap(int row)
{
    const QList<Product> list = containers();
    if (row < 0 || row >= list.size())
        return;
    // A tap on the row already chosen leaves it chosen; clear() is what takes the choice away.
    m_choice = list.at(row).id;
    emit changed();
}

void ProductPackagesModel::clear()
{
    m_choice.reset();
    emit changed();
}

void ProductPackagesModel::choose()
{
    // The sheet closes with the word; the answer (possibly an empty id) is read from the model.
    emit finished(chooseWord);
}

QCoro::Task<std::optional<QString>> productPackagesModal(Product product)
{
    CatalogueSheetHost::ModelPtr<ProductPackagesModel> model(new ProductPackagesModel(std::move(product)));
    auto asking = CatalogueSheetHost::ask(ProductActionSheets::packagesSheet, model.get());
    const QString answer = co_await std::move(asking);
    if (answer != ProductPackagesModel::chooseWord)
        co_return std::nullopt;
    co_return model->answer();
}

// ---- more actions ----

ProductMoreModel::ProductMoreModel(Product product, QString masterId, QObject *parent)
    : ViewModel(parent)
    , m_product(std::move(product))
    , m_masterId(std::move(masterId))
{
}

void ProductMoreModel::openBranches()
{
    Lifetime::deliver(branchesFlow(), this, [] {});
}

QCoro::Task<> ProductMoreModel::branchesFlow()
{
    auto opening = productBranchesModal(m_product.id, m_masterId);
    co_await Lifetime::whileAlive(this, std::move(opening));
}

void ProductMoreModel::setActive(bool on)
{
    // Ignored while a send runs, so the value kept in before is one that no pending reply can
    // still change.
    if (busy())
        return;
    // The switch shows the choice at once; a refusal puts it back.
    const bool before = m_product.isActive;
    m_product.isActive = on;
    emit changed();
    // The request works on a copy of the product, apart from later changes to m_product.
    const Product sent = m_product;
    RequestCall call = [sent]() { return sent.requestUpdate(Product::updateIsActive); };
    run(OverlaySend::send(std::move(call)), [this, before](const MyResult &reply) {
        if (!reply.status) {
            m_product.isActive = before;
            emit changed();
            return;
        }
        // An accepted reply without a readable product leaves the switch as it was set. From a
        // readable one only isActive is taken; the other fields stay.
        const auto saved = reply.hasData() ? dataToProduct(reply) : std::optional<Product>();
        if (saved)
            m_product.isActive = saved->isActive;
        emit changed();
    });
}

void ProductMoreModel::remove()
{
    if (busy())
        return;
    Lifetime::deliver(removeProduct(), this, [](bool) {});
}

QCoro::Task<bool> ProductMoreModel::removeProduct()
{
    YesNoDialogOptions options;
    options.title = m_product.name.toUpper();
    options.note = Lang::get(QStringLiteral("delete_selected_product"));
    options.yesBtnTitle = Lang::get(QStringLiteral("delete"));
    // Qt reads the number as alpha, red, green, blue: alpha DD, red D1, green 06, blue 06, a
    // slightly translucent red.
    options.yesBtnTitleColor = QColor::fromRgba(0xDDD10606u);
    const Product sent = m_product;
    RequestCall call = [sent]() { return sent.requestDelete(); };
    // Named first: no temporary lives across the co_await.
    auto asking = confirmAndSend(options, call);
    const std::optional<bool> deleted = co_await std::move(asking);
    // No result and a false result both count as not deleted: finished is not emitted, so the
    // sheet is not told to close.
    if (!deleted.value_or(false))
        co_return false;
    emit finished(popAnswer);
    co_return true;
}

// The product is returned for every answer, because the active switch may have been saved before
// the sheet was dismissed.
QCoro::Task<ProductMoreAnswer> productDetailMoreModal(Product product, QString masterId)
{
    CatalogueSheetHost::ModelPtr<ProductMoreModel> model(new ProductMoreModel(std::move(product), masterId));
    auto asking = CatalogueSheetHost::ask(ProductActionSheets::moreSheet, model.get());
    const QString answer = co_await std::move(asking);
    co_return ProductMoreAnswer{answer == ProductMoreModel::popAnswer, model->product()};
}
