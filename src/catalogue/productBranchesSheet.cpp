/*
 * Shows in which branches a product is sold and lets a tap change that. productBranchesModal loads
 * the rows first, then makes the model and opens the sheet on it. A tap asks, sends, and only
 * after an accepted reply does applyToggle change the row, so the list shows what the service
 * agreed to. With no branches the model asks for the branch editor to be pushed, and reload()
 * fetches the list once that editor reports an answer.
 */
#include "productBranchesSheet.h"

#include "catalogueSheetHost.h"
#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "overlaySend.h"
#include "recordCall.h"
#include "restaurantScreens.h"
#include "theme.h"

ProductBranchesModel::ProductBranchesModel(QString productId, QString masterId, QObject *parent)
    : ViewModel(parent)
    , m_productId(std::move(productId))
    , m_masterId(std::move(masterId))
{
}

void ProductBranchesModel::setRows(QList<BranchProduct> rows)
{
    m_rows = std::move(rows);
    emit changed();
}

QVariantList ProductBranchesModel::rows() const
{
    QVariantList out;
    for (const BranchProduct &b : m_rows)
        out.append(QVariantMap{{QStringLiteral("branchId"), b.branchId},
                               {QStringLiteral("name"), b.branchName},
                               {QStringLiteral("matched"), b.matched}});
    return out;
}

void ProductBranchesModel::tap(int row)
{
    // The question and the send run as one task of the base, so busy() also turns away a second
    // tap while the question is open.
    if (busy() || row < 0 || row >= m_rows.size())
        return;
    // A copy is needed: m_rows may be replaced before the reply arrives, and the reply has to be
    // judged by what was tapped.
    const BranchProduct tapped = m_rows.at(row);
    YesNoDialogOptions options;
    options.title = tapped.branchName;
    if (tapped.matched) {
        options.note = Lang::get(QStringLiteral("remove_product_from_branch"));
        options.yesBtnTitle = Lang::get(QStringLiteral("remove"));
        options.yesBtnTitleColor = QColor::fromRgba(0xFFF4841Au);
    } else {
        options.note = Lang::get(QStringLiteral("add_product_from_branch"));
        options.yesBtnTitle = Lang::get(QStringLiteral("add"));
        options.yesBtnTitleColor = Theme::instance()->outline();
    }
    BranchProduct sent = tapped;
    // The request carries the sheet's own product id, whatever the row held.
    sent.productId = m_productId;
    RequestCall call;
    if (tapped.matched)
        call = [sent]() { return sent.requestDelete(); };
    else
        call = [sent]() { return sent.requestCreate(); };
    run(OverlaySend::askThenSend(options, std::move(call)), [this, tapped](const MyResult &reply) {
        if (reply.status)
            applyToggle(tapped, reply);
    });
}

void ProductBranchesModel::applyToggle(const BranchProduct &tapped, const MyResult &reply)
{
    // The rows may have been loaded again meanwhile: the branch is found by its id.
    for (BranchProduct &b : m_rows) {
        if (b.branchId != tapped.branchId)
            continue;
        b.productId = m_productId;
        // The tapped copy decides the direction, not the present row. If a reload already shows
        // the removal, the row stays unmatched instead of being flipped back.
        if (tapped.matched) {
            b.matched = false;
        } else {
            QString why;
            const auto added = reply.hasData() ? dataToBranchProduct(reply, &why) : std::optional<BranchProduct>();
            if (added) {
                // Only the membership fields come from the reply; the row keeps the branch name it
                // was loaded with.
                b.matched = added->matched;
                b.productId = added->productId;
                b.isActive = added->isActive;
                b.price = added->price;
            } else {
                // The service took the product in but did not say how: the row shows it sold.
                b.matched = true;
            }
        }
        break;
    }
    emit changed();
}

void ProductBranchesModel::create()
{
    if (!showCreate())
        return;
    // An empty branchId together with isNew marks the page's branch as a new one.
    emit pushRequested(RestaurantScreens::branchWidget(), {{QStringLiteral("branchId"), QString()},
                                                           {QStringLiteral("masterId"), m_masterId},
                                                           {QStringLiteral("isNew"), true}});
}

void ProductBranchesModel::branchEditorClosed(const QString &answer)
{
    // An empty answer means there is nothing to fetch, so the rows stay.
    if (answer.isEmpty())
        return;
    Lifetime::deliver(reload(), this, [](bool) {});
}

QCoro::Task<bool> ProductBranchesModel::reload()
{
    // Captured by value, so the request does not depend on the model staying alive.
    const QString productId = m_productId;
    auto loading = showLoadingWithRequest([productId]() { return BranchProduct::requestProductBranches(productId); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(loading));
    // The outer value is empty when the model is gone, the inner one when the overlay brought no
    // reply. The test must come before any member is touched.
    if (!reply || !*reply)
        co_return false;
    QString why;
    const auto rows = dataToBranchProducts(**reply, &why);
    // Unreadable data sets the error and keeps the rows already shown.
    if (!rows) {
        setError(Utils::unreadableData(why).message);
        co_return false;
    }
    setRows(*rows);
    co_return true;
}

QCoro::Task<> productBranchesModal(QString productId, QString masterId)
{
    auto loading = showLoadingWithRequest([productId]() { return BranchProduct::requestProductBranches(productId); });
    const std::optional<MyResult> reply = co_await std::move(loading);
    if (!reply)
        co_return;
    QString why;
    const auto rows = dataToBranchProducts(*reply, &why);
    if (!rows) {
        // No model exists yet to carry an error, so a dialog tells it and the sheet is not opened.
        auto telling = Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
        co_await std::move(telling);
        co_return;
    }
    CatalogueSheetHost::ModelPtr<ProductBranchesModel> model(new ProductBranchesModel(productId, masterId));
    // Filled before the sheet opens; an empty list would make showCreate() true and offer the
    // create button at first.
    model->setRows(*rows);
    auto asking = CatalogueSheetHost::ask(ProductBranchesSheet::sheet, model.get());
    // The answer is not used, because each change was sent when it was tapped.
    co_await std::move(asking);
}
