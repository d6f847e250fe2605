/*
 * Shows a restaurant's branches in a sheet and acts on the tapped one. branchesModal first brings
 * the shared state up to date, from the given list or from a request, then builds the model, waits
 * for the sheet and turns its answer into a branch. The mode, fixed at construction from the
 * options, decides where the rows come from and whether a tap closes the sheet with an id or opens
 * a screen. Outside menu mode the rows follow the shared state while the sheet is open.
 */
#include "branchesSheet.h"

#include "appState.h"
#include "converters.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "navigator.h"
#include "overlayBridge.h"
#include "recordCall.h"
#include "restaurantScreens.h"
#include "sheetMetrics.h"
#include "textFormat.h"
#include "utils.h"

#include <QQmlEngine>
#include <QVariantMap>
#include <memory>

// The order of the tests is the rule when several options are set: with isChoose and isShowMenu
// both true the sheet chooses, and isMaster counts only when neither is set.
BranchesSheetMode branchesSheetMode(const BranchesModalOptions &options)
{
    if (options.isChoose)
        return BranchesSheetMode::choosing;
    if (options.isShowMenu)
        return BranchesSheetMode::menu;
    if (options.isMaster)
        return BranchesSheetMode::productOrder;
    return BranchesSheetMode::editing;
}

BranchesSheetModel::BranchesSheetModel(QString masterId, BranchesModalOptions options, QObject *parent)
    : QObject(parent)
    , m_masterId(std::move(masterId))
    , m_options(std::move(options))
    , m_mode(branchesSheetMode(m_options))
    , m_list(new RowListModel({QStringLiteral("branchId"), QStringLiteral("name"), QStringLiteral("times"),
                               QStringLiteral("chosen")},
                              this))
{
    m_list->setRows(rows());
    // Each change rebuilds all the rows, so whatever alters the list only has to emit changed.
    connect(this, &BranchesSheetModel::changed, this, [this] { m_list->setRows(rows()); });
    // The menu lists the branches handed over in the options, which a change of the shared state
    // does not touch.
    if (m_mode != BranchesSheetMode::menu)
        connect(DataProvider::instance(), &DataProvider::mastersChanged, this, &BranchesSheetModel::changed);
}

QList<Branch> BranchesSheetModel::branches() const
{
    if (m_mode == BranchesSheetMode::menu)
        return m_options.branches;
    // The shared state wins as soon as it knows the restaurant, even with an empty branch list;
    // the options' list serves only when the restaurant is not found.
    for (const Master &m : DataProvider::instance()->masters()) {
        if (m.id == m_masterId)
            return m.branches;
    }
    return m_options.branches;
}

std::optional<Branch> BranchesSheetModel::branchById(const QString &id) const
{
    // An empty answer thus means no choice, even if some branch in the list had an empty id.
    if (id.isEmpty())
        return std::nullopt;
    for (const Branch &b : branches()) {
        if (b.id == id)
            return b;
    }
    return std::nullopt;
}

QString BranchesSheetModel::hoursOf(const Branch &branch)
{
    const QString open = TextFormat::durationHHmm(branch.openHour);
    const QString close = TextFormat::durationHHmm(branch.closedHour);
    // Equal times mean open round the clock: 00:00 to 00:00 gives the "always_open" text instead
    // of a range. The formatted texts are compared, so what counts is what the row would show.
    if (open == close)
        return Lang::get(QStringLiteral("always_open"));
    return open + QLatin1Char('-') + close;
}

QList<QVariantMap> BranchesSheetModel::rows() const
{
    const bool byId = !m_options.chosenId.isEmpty();
    QList<QVariantMap> out;
    for (const Branch &b : branches()) {
        // The name is used only when no id was given, and then every branch bearing that name is
        // marked, as names need not be unique.
        const bool chosen = isChoose() && (byId ? b.id == m_options.chosenId : b.name == m_options.chosenName);
        out.append(QVariantMap{{QStringLiteral("branchId"), b.id},
                               {QStringLiteral("name"), b.name},
                               {QStringLiteral("times"), showTimes() ? hoursOf(b) : QString()},
                               {QStringLiteral("chosen"), chosen}});
    }
    return out;
}

double BranchesSheetModel::share(double safeAreaHeight) const
{
    return SheetMetrics::modalSize(rowHeight(), count(), headerHeight(), footerHeight(), cap, safeAreaHeight);
}

void BranchesSheetModel::tap(int row)
{
    // A copy held for the whole call: the reference taken below stays valid even if opening a
    // screen changes the shared state.
    const QList<Branch> list = branches();
    if (row < 0 || row >= list.size())
        return;
    const Branch &branch = list.at(row);
    switch (m_mode) {
    case BranchesSheetMode::choosing:
        // The id becomes the sheet's answer, which branchesModal looks up again with branchById.
        emit closeRequested(branch.id);
        return;
    case BranchesSheetMode::menu:
        // Set before the menu opens, so the screen finds pickup already selected.
        Utils::state().setSelectedOrderType(OrderType::pickup);
        Navigator::instance().open(RestaurantScreens::menuWidgetRoute, {{QStringLiteral("branchId"), branch.id},
                                                        {QStringLiteral("showBackButton"), true},
                                                        {QStringLiteral("isKiosk"), true}});
        return;
    case BranchesSheetMode::productOrder:
        Navigator::instance().open(RestaurantScreens::menuSortSettingsRoute, {{QStringLiteral("branchId"), branch.id}});
        return;
    case BranchesSheetMode::editing:
        // The restaurant is left empty on purpose: BranchWidgetModel::applyLoaded keeps a loaded
        // branch's own restaurant when the opener names none.
        Navigator::instance().open(RestaurantScreens::branchWidgetRoute, {{QStringLiteral("branchId"), branch.id},
                                                          {QStringLiteral("masterId"), QString()},
                                                          {QStringLiteral("isNew"), false}});
        return;
    }
}

void BranchesSheetModel::create()
{
    if (!showCreateButton())
        return;
    // The reverse of editing: there is no branch id yet, so the restaurant has to be given for the
    // new branch to belong to it.
    Navigator::instance().open(RestaurantScreens::branchWidgetRoute, {{QStringLiteral("branchId"), QString()},
                                                      {QStringLiteral("masterId"), m_masterId},
                                                      {QStringLiteral("isNew"), true}});
}

QCoro::Task<std::optional<Branch>> branchesModal(QString masterId, BranchesModalOptions options)
{
    // An empty list means the caller has none at hand, so it is requested. Both parameters are
    // taken by value because they are used after the waits.
    if (options.branches.isEmpty()) {
        auto loading = showLoadingWithRequest([masterId] { return Branch::requestBranches(masterId); });
        const std::optional<MyResult> reply = co_await std::move(loading);
        // A failed load was shown by the overlay; the restaurant keeps the branches it had.
        if (reply) {
            QString why;
            const std::optional<QList<Branch>> read = dataToBranches(*reply, &why);
            if (read) {
                options.branches = *read;
                // Stored before the model is built, since outside menu mode branches() looks there
                // first.
                DataProvider::instance()->setMasterBranches(masterId, options.branches);
            } else {
                // The sheet still opens after this message, with whatever branches() finds.
                co_await Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
            }
        }
    } else {
        DataProvider::instance()->setMasterBranches(masterId, options.branches);
    }

    // The sheet holds the model while it shows; the model goes once the sheet has closed.
    auto model = std::make_unique<BranchesSheetModel>(masterId, options);
    // The unique_ptr owns the model, so the QML engine must not collect it; if this coroutine is
    // destroyed while waiting, the pointer frees the model.
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model.get())}};
    auto ask = OverlayBridge::instance()->ask(BranchesSheet::sheet, properties, true);
    const QString answer = co_await std::move(ask);
    std::optional<Branch> chosen;
    if (model->mode() == BranchesSheetMode::choosing)
        chosen = model->branchById(answer);
    // Deletion waits for the event loop, because the model's own closeRequested may still be on
    // the call stack when the answer arrives. The choice was read above, while the model was
    // surely alive.
    model.release()->deleteLater();
    co_return chosen;
}
