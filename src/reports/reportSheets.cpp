/*
 * Runs the report screen's sheets as coroutines: each modal opens a QML page through
 * OverlayBridge, waits for its text answer and turns that into a value. A list sheet answers with
 * a row number, not an id, and answerIndex checks it before it is used on the list the rows were
 * built from. The filter sheet differs: its model writes choices straight into the caller's
 * ReportFilter, and its answer only tells whether "done" closed it. In that filter an empty id
 * stands for "all".
 */
#include "reportSheets.h"

#include "lang.h"
#include "lifetime.h"
#include "overlayBridge.h"
#include "sheetMetrics.h"

#include <algorithm>
#include <QQmlEngine>

namespace {
const QString filterSheet = QStringLiteral("qrc:/Vurn/Reports/qml/ReportFilterSheet.qml");
const QString choiceSheet = QStringLiteral("qrc:/Vurn/Reports/qml/ReportChoiceSheet.qml");
const QString groupingSheet = QStringLiteral("qrc:/Vurn/Reports/qml/ReportGroupingSheet.qml");

QVariantMap row(const QString &title, const QString &logoUrl, bool chosen)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("logoUrl"), logoUrl}, {QStringLiteral("chosen"), chosen}};
}
} // namespace

namespace ReportSheets {

double listShare(int rows, double safeAreaHeight)
{
    return SheetMetrics::modalSize(64, rows, 76, 0, 0.95, safeAreaHeight);
}

void fillMasters(ReportFilter &filter, const QList<Master> &memberMasters)
{
    // The "all" entry goes in first, so after one call the list is not empty even for a member
    // with no restaurants, and later calls leave it alone.
    if (!filter.masters.isEmpty())
        return;
    Master all;
    all.name = Lang::get(QStringLiteral("all"));
    filter.masters.append(all);
    filter.masters.append(memberMasters);
}

void takeMaster(ReportFilter &filter, const Master &master)
{
    filter.master = master;
    if (!filter.branch)
        return;
    if (master.id.isEmpty()) {
        filter.branch.reset();
        return;
    }
    // An empty branch id means all branches and fits whichever restaurant is chosen; another id
    // survives only if the new restaurant lists it. With branch b2 chosen, a restaurant holding b1
    // and b3 clears it.
    const QString branchId = filter.branch->id;
    const bool belongs = branchId.isEmpty()
                         || std::any_of(master.branches.cbegin(), master.branches.cend(),
                                        [&](const Branch &b) { return b.id == branchId; });
    if (!belongs)
        filter.branch.reset();
}

QVariantList masterRows(const QList<Master> &masters, const QString &currentId)
{
    QVariantList out;
    for (const Master &m : masters)
        out.append(row(m.name, m.logoUrl, m.id == currentId));
    return out;
}

QVariantList branchRows(const QList<Branch> &branches, const QString &currentId)
{
    QVariantList out;
    for (const Branch &b : branches)
        out.append(row(b.name, QString(), b.id == currentId));
    return out;
}

std::optional<int> answerIndex(const QString &answer, int rowCount)
{
    // With 3 rows, "2" gives 2, while "3", "-1", "done" and an empty text give none, so callers
    // can index their list with the result.
    bool ok = false;
    const int index = answer.toInt(&ok);
    if (answer.isEmpty() || !ok || index < 0 || index >= rowCount)
        return std::nullopt;
    return index;
}

} // namespace ReportSheets

// The filter is borrowed, not owned: it must outlive the use of this model, whose properties read
// it directly.
ReportFilterSheetModel::ReportFilterSheetModel(ReportFilter *filter, QObject *parent)
    : QObject(parent)
    , m_filter(filter)
{
}

bool ReportFilterSheetModel::showMasterSeparation() const
{
    // No restaurant chosen and the "all" entry both count as all restaurants; a single one has
    // nothing to separate.
    return m_filter->offerMasterSeparation && (!m_filter->master || m_filter->master->id.isEmpty());
}

bool ReportFilterSheetModel::showBranchSeparation() const
{
    return m_filter->offerBranchSeparation && (!m_filter->branch || m_filter->branch->id.isEmpty());
}

void ReportFilterSheetModel::setAllMaster(bool on)
{
    if (m_filter->allMaster == on)
        return;
    m_filter->allMaster = on;
    emit changed();
}

void ReportFilterSheetModel::setAllBranch(bool on)
{
    if (m_filter->allBranch == on)
        return;
    m_filter->allBranch = on;
    emit changed();
}

void ReportFilterSheetModel::chooseMaster()
{
    chooseMasterTask();
}

void ReportFilterSheetModel::chooseBranch()
{
    chooseBranchTask();
}

void ReportFilterSheetModel::takeMaster(const Master &master)
{
    ReportSheets::takeMaster(*m_filter, master);
    // One signal covers both names and both switches, since a new restaurant can also clear the
    // branch.
    emit changed();
}

void ReportFilterSheetModel::takeBranch(const Branch &branch)
{
    m_filter->branch = branch;
    emit changed();
}

QCoro::Task<> ReportFilterSheetModel::chooseMasterTask()
{
    auto ask = reportFilterRestaurantsModal(m_filter->masters, m_filter->masterId());
    const auto chosen = co_await Lifetime::whileAlive(this, std::move(ask));
    // The outer optional is empty when this model went away while the sheet was open, the inner
    // one when the sheet was dismissed; members may be touched only after the outer test.
    if (chosen && *chosen)
        takeMaster(**chosen);
}

QCoro::Task<> ReportFilterSheetModel::chooseBranchTask()
{
    auto ask = reportFilterBranchesModal(m_filter->branches(), m_filter->branchId());
    const auto chosen = co_await Lifetime::whileAlive(this, std::move(ask));
    if (chosen && *chosen)
        takeBranch(**chosen);
}

QCoro::Task<bool> reportFilterModal(ReportFilter *filter, QObject *owner)
{
    auto *model = new ReportFilterSheetModel(filter, owner);
    // Keeps the QML engine from deleting the model; its parent or the deleteLater below ends it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model)}};
    auto ask = OverlayBridge::instance()->ask(filterSheet, properties, true);
    // The sheet's model goes with the sheet, unless its owner took it already.
    const auto answer = co_await Lifetime::awaitFor(model, std::move(ask));
    if (answer.alive)
        model->deleteLater();
    co_return answer.value == QStringLiteral("done");
}

QCoro::Task<std::optional<Master>> reportFilterRestaurantsModal(QList<Master> masters, QString currentId)
{
    const QVariantMap properties{{QStringLiteral("titleKey"), QStringLiteral("your_restaurants")},
                                 {QStringLiteral("withLogos"), true},
                                 {QStringLiteral("rows"), ReportSheets::masterRows(masters, currentId)}};
    auto ask = OverlayBridge::instance()->ask(choiceSheet, properties, true);
    const QString answer = co_await std::move(ask);
    // The list is a by-value parameter, so it lives in the coroutine across the wait and still
    // matches the rows the sheet showed, whatever happens to the filter meanwhile.
    const std::optional<int> index = ReportSheets::answerIndex(answer, static_cast<int>(masters.size()));
    if (!index)
        co_return std::nullopt;
    co_return masters.at(*index);
}

QCoro::Task<std::optional<Branch>> reportFilterBranchesModal(QList<Branch> branches, QString currentId)
{
    const QVariantMap properties{{QStringLiteral("titleKey"), QStringLiteral("branches")},
                                 {QStringLiteral("withLogos"), false},
                                 {QStringLiteral("rows"), ReportSheets::branchRows(branches, currentId)}};
    auto ask = OverlayBridge::instance()->ask(choiceSheet, properties, true);
    const QString answer = co_await std::move(ask);
    const std::optional<int> index = ReportSheets::answerIndex(answer, static_cast<int>(branches.size()));
    if (!index)
        co_return std::nullopt;
    co_return branches.at(*index);
}

QCoro::Task<std::optional<int>> reportChooseDateRange(int current)
{
    const QVariantMap properties{{QStringLiteral("current"), current}};
    auto ask = OverlayBridge::instance()->ask(groupingSheet, properties, true);
    const QString answer = co_await std::move(ask);
    // The sheet has three rows, so an answer other than 0, 1 or 2 counts as a dismissal.
    co_return ReportSheets::answerIndex(answer, 3);
}
