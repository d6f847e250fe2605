/*
 * Runs a board of table-service orders on which the user opens, picks, moves and joins tables.
 * refresh sends read with the filters and paging of that moment; apply stores the page and the
 * branch it brings back, and showTiles rebuilds the tiles from them. The picked orders, kept in
 * picking order, decide what the main button does: none starts a new order, one moves, more join.
 * Those flows ask through the replaceable BoardPrompts, need the branch's table range to have been
 * read, and end in send, which reloads the board on success.
 */
#include "vipSales.h"

#include "choiceSheets.h"
#include "converters.h"
#include "dialogs.h"
#include "extensions.h"
#include "filterSheets.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "managerHost.h"
#include "navigator.h"
#include "pagination.h"
#include "screenMetrics.h"
#include "textEntrySheets.h"
#include "utils.h"

#include <QDebug>
#include <algorithm>
#include <memory>
#include <cmath>

// ---- the grid ----

BoardGrid BoardGrid::of(double screenWidth, double sideInsets)
{
    BoardGrid grid;
    // The widest a tile should be: the full width below 600, half of it up to and including 1000,
    // a third above. So 900 gives 450 and 1200 gives 400.
    const double widest = screenWidth < 600 ? screenWidth : screenWidth <= 1000 ? screenWidth / 2 : screenWidth / 3;
    const double room = std::max(0.0, screenWidth - sideInsets - 2 * margin);
    // Rounding up prefers one more, narrower column to overwide tiles. At least one column remains
    // even when the insets and margins use up all the room, since the next line divides by it.
    grid.columns = std::max(1, int(std::ceil(room / (widest + spacing))));
    // Gaps lie only between tiles, one fewer than the columns: three columns give up two spacings
    // before the rest is shared out.
    grid.tileWidth = std::max(0.0, (room - spacing * (grid.columns - 1)) / grid.columns);
    grid.tileHeight = grid.tileWidth / 5;
    return grid;
}

// ---- the sheets ----

namespace {
// Returns a reference to the pointer itself, so install can assign through it and instance can
// read it without a separate global.
BoardPrompts *&installedPrompts()
{
    static BoardPrompts *prompts = nullptr;
    return prompts;
}

QString labelOf(FilterSheets::Kind kind, int index)
{
    return Lang::get(FilterSheets::frame(kind).keys.value(index));
}

// Shown as it stands, while the other two button titles are looked up through Lang.
const QString moveTitle = QStringLiteral("Ширээ шилжүүлэх");
} // namespace

QCoro::Task<bool> BoardPrompts::tableNumberDialog(int startNo, int endNo)
{
    return showConusNumberDialog(startNo, endNo, true);
}

QCoro::Task<std::optional<QString>> BoardPrompts::tableNoSheet(QString tableNo, QString orderId, bool changeTable)
{
    auto asked = saleNoChange(tableNo, orderId, changeTable, !changeTable);
    const std::optional<TableNoAnswer> answer = co_await std::move(asked);
    // A number the sheet has already changed on the service comes back as none, just like a
    // dismissal, so that moveTask doesn't send the change a second time.
    if (!answer || answer->changedOnService)
        co_return std::nullopt;
    co_return answer->tableNo;
}

BoardPrompts &BoardPrompts::instance()
{
    static BoardPrompts own;
    // The installed prompts win over the built-in ones; installing null brings the built-in ones
    // back.
    return installedPrompts() ? *installedPrompts() : own;
}

void BoardPrompts::install(BoardPrompts *prompts)
{
    // Only the pointer is kept and nothing here deletes it, so the installer must keep the object
    // alive until it installs another or null.
    installedPrompts() = prompts;
}

// ---- the board ----

ManagerVipSalesModel::ManagerVipSalesModel(QObject *parent)
    : ViewModel(parent)
    , m_tiles(GadgetListModel::of<BoardTile>(this))
{
}

// Only stores the id and tells the bindings; the branch itself is read by the next refresh.
void ManagerVipSalesModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    emit changed();
}

QString ManagerVipSalesModel::title() const
{
    return Lang::get(QStringLiteral("vip_sale")).toUpper();
}

QString ManagerVipSalesModel::dateLabel() const
{
    return labelOf(FilterSheets::Kind::date, m_date);
}

QString ManagerVipSalesModel::statusLabel() const
{
    return labelOf(FilterSheets::Kind::orderStatus, m_status);
}

bool ManagerVipSalesModel::selectable(const MemberSale &sale)
{
    // The one rule for what may be picked, shared by the tiles, tap and longPress. Any other
    // status or order type stays out of moves and joins.
    return sale.orderStatus == OrderStatus::under_payment && sale.orderType == OrderType::vip;
}

QString ManagerVipSalesModel::tileTitle(const MemberSale &sale)
{
    // A pickup order is known by its arrival time, any other by its table number. When that value
    // is missing, the label stands with nothing after it.
    const QString where = sale.orderType == OrderType::pickup
                              ? QStringLiteral("Цаг: ")
                                    + (sale.arrivalTime ? ExtendedDuration::toHHmm(*sale.arrivalTime) : QString())
                              : QStringLiteral("Ширээ: ") + sale.tableNo.value_or(QString());
    return where + QStringLiteral("  |  ") + ExtendedDouble::toMoneyWithCurrency(sale.pricePay);
}

QList<BoardTile> ManagerVipSalesModel::tileList() const
{
    QList<BoardTile> out;
    if (!m_pages.last)
        return out;
    for (const MemberSale &sale : m_pages.last->items) {
        BoardTile tile;
        tile.saleId = sale.id;
        tile.title = tileTitle(sale);
        tile.subtitle = Lang::get(enumName(sale.orderStatus)) + QStringLiteral("  |  ") + ExtendedDateTime::toMMddHHmm(sale.date);
        tile.trailing = QString::number(sale.dayNo);
        tile.borderColor = sale.statusColor();
        tile.selectable = selectable(sale);
        // The tile shows its place in the picking order, counted from 1. An order that isn't
        // picked keeps the default position of BoardTile.
        for (qsizetype i = 0; i < m_selection.size(); ++i) {
            if (m_selection.at(i).id == sale.id) {
                tile.position = int(i) + 1;
                break;
            }
        }
        out.append(tile);
    }
    return out;
}

void ManagerVipSalesModel::showTiles()
{
    // The position is part of the tile records, so a change of the selection must come through
    // here as well as a new page.
    m_tiles->setRecords(tileList());
    emit changed();
}

Paging ManagerVipSalesModel::pagingInForce() const
{
    return m_pages.inForce();
}

QVariantMap ManagerVipSalesModel::pagingMap() const
{
    return Pager::pagingMap(pagingInForce());
}

QVariantMap ManagerVipSalesModel::grid(double screenWidth) const
{
    const ScreenMetrics &metrics = ScreenMetrics::current();
    const BoardGrid g = BoardGrid::of(screenWidth, metrics.insetLeft + metrics.insetRight);
    return {{QStringLiteral("columns"), g.columns},
            {QStringLiteral("tileWidth"), g.tileWidth},
            {QStringLiteral("tileHeight"), g.tileHeight}};
}

double ManagerVipSalesModel::spacerHeight() const
{
    const ScreenMetrics &metrics = ScreenMetrics::current();
    return spacerHeight(metrics.safeHeight(), metrics.insetBottom, m_pages.last ? m_pages.last->items.size() : 0);
}

double ManagerVipSalesModel::spacerHeight(double safeHeight, double bottomInset, qsizetype shown)
{
    // The height left under the tiles, each shown order taking 76. With a safe height of 800,
    // three orders leave 800 - 217 - 228 = 355; eight would give -25, and the fallback below
    // applies.
    const double left = safeHeight - 56 - 48 - 41 - 76 * double(shown) - 72;
    if (left > 0)
        return left;
    return bottomInset > 0 ? bottomInset : 8;
}

QStringList ManagerVipSalesModel::selection() const
{
    QStringList ids;
    for (const MemberSale &sale : m_selection)
        ids << sale.id;
    return ids;
}

QString ManagerVipSalesModel::buttonTitle() const
{
    if (m_selection.isEmpty())
        return Lang::get(QStringLiteral("new_sale"));
    if (m_selection.size() == 1)
        return moveTitle;
    return Lang::get(QStringLiteral("join_the_table"));
}

const MemberSale *ManagerVipSalesModel::saleOf(const QString &id) const
{
    if (!m_pages.last || id.isEmpty())
        return nullptr;
    for (const MemberSale &sale : m_pages.last->items) {
        // The pointer leads into the last page's list and dies when apply stores a new page, so it
        // must not be held across a co_await.
        if (sale.id == id)
            return &sale;
    }
    return nullptr;
}

bool ManagerVipSalesModel::isSelected(const QString &id) const
{
    for (const MemberSale &sale : m_selection) {
        if (sale.id == id)
            return true;
    }
    return false;
}

void ManagerVipSalesModel::refresh()
{
    const Paging paging = pagingInForce();
    const int date = m_date;
    const int status = m_status;
    const QString branchId = m_branchId;
    // The request works on copies and doesn't capture the model, so a filter or page changed while
    // it runs affects only the next refresh.
    load([paging, date, status, branchId] { return read(paging, date, status, branchId); },
         [this](const Result<BoardReply> &result) {
             if (result)
                 apply(result.value());
         });
}

// The arguments are taken by value because the coroutine still uses them after its caller has gone
// on. The two calls run one after the other, and each outcome has its own field, so a failed order
// list doesn't lose the branch.
QCoro::Task<Result<ManagerVipSalesModel::BoardReply>> ManagerVipSalesModel::read(Paging paging, int date, int status,
                                                                                 QString branchId)
{
    BoardReply reply;
    auto loading = MemberSalesPaging::request(paging.pageSize, date, paging.currentPage, status, vipType);
    const MyResult orders = co_await std::move(loading);
    if (!orders.status)
        reply.ordersFailure = orders.messageWS();
    else if (std::optional<MemberSalesPaging> page = dataToMemberSalesPaging(orders))
        reply.page = std::move(*page);
    RequestCall call = [branchId]() { return Branch::request(branchId); };
    auto branchLoad = showLoadingWithRequest(call);
    const std::optional<MyResult> branch = co_await std::move(branchLoad);
    // Without an envelope there is nothing to parse, and the reply carries neither a branch nor a
    // message for it.
    if (branch) {
        QString why;
        reply.branch = dataToBranch(*branch, &why);
        if (!reply.branch)
            reply.branchUnreadable = Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why
                                     + QLatin1Char(')');
    }
    co_return reply;
}

void ManagerVipSalesModel::apply(const BoardReply &reply)
{
    // When no page was read, the list on screen and its paging stay as they were.
    if (reply.page) {
        m_pages.last = *reply.page;
        // The picked orders are the records of the list shown: a picked order that the new page
        // no longer holds leaves the selection.
        QList<MemberSale> kept;
        for (const MemberSale &picked : std::as_const(m_selection)) {
            // The pick is replaced by the record of the new page, so a later move or join starts
            // from the current table number; the picking order is kept.
            if (const MemberSale *now = saleOf(picked.id))
                kept.append(*now);
        }
        m_selection = kept;
    }
    if (!reply.ordersFailure.isEmpty())
        setError(reply.ordersFailure);
    if (!reply.branchUnreadable.isEmpty()) {
        setError(reply.branchUnreadable);
    } else if (reply.branch) {
        m_branch = reply.branch;
        // A read that brings the branch also ends the selection, so the picks kept above last only
        // when the branch didn't arrive.
        m_selection.clear();
    }
    showTiles();
}

void ManagerVipSalesModel::choosePage(int answer)
{
    if (!m_pages.choosePage(answer))
        return;
    // Sent before the reload, so the pager shows the chosen page without waiting for the reply.
    emit changed();
    emit scrollToTop(500);
    refresh();
}

void ManagerVipSalesModel::choosePageSize(const QString &text)
{
    if (!m_pages.choosePageSize(text))
        return;
    emit changed();
    refresh();
}

void ManagerVipSalesModel::chooseFilter(int filter)
{
    // chooseFilterTask takes anything but 0 for the status filter, so other values must be stopped
    // here.
    if (filter != 0 && filter != 1)
        return;
    Lifetime::deliver(chooseFilterTask(filter), this, [](bool) {});
}

QCoro::Task<bool> ManagerVipSalesModel::chooseFilterTask(int filter)
{
    const ManagerHost::Filter which = filter == 0 ? ManagerHost::Filter::date : ManagerHost::Filter::status;
    auto asked = ManagerHost::instance().filterSheet(which, filter == 0 ? m_date : m_status);
    const auto chosen = co_await Lifetime::whileAlive(this, std::move(asked));
    // An empty outer optional comes from whileAlive and ends the task before a member is touched;
    // an empty inner one is the sheet closing without a choice.
    if (!chosen || !*chosen)
        co_return false;
    (filter == 0 ? m_date : m_status) = **chosen;
    // The old page number may lie past the end of the newly filtered list.
    m_pages.toFirstPage();
    emit changed();
    refresh();
    co_return true;
}

void ManagerVipSalesModel::tap(const QString &id)
{
    const MemberSale *sale = saleOf(id);
    if (!sale)
        return;
    if (m_selection.isEmpty()) {
        // Remembered so that becameCurrent reloads the board after the detail, where the order may
        // have been changed.
        m_detailOpen = true;
        Navigator::instance().open(Routes::managerMemberSaleDetail, {{QStringLiteral("saleId"), id}});
    }
    if (!selectable(*sale))
        return;
    // A tap on a picked order takes it out, and later picks move up: after A, B, C, dropping A
    // makes B first, and joinTask then offers B's table number.
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        if (m_selection.at(i).id == id) {
            m_selection.removeAt(i);
            showTiles();
            return;
        }
    }
    m_selection.append(*sale);
    showTiles();
}

void ManagerVipSalesModel::longPress(const QString &id)
{
    const MemberSale *sale = saleOf(id);
    // A long press only adds. On an order already picked it does nothing, where a tap would remove
    // it.
    if (!sale || !selectable(*sale) || isSelected(id))
        return;
    m_selection.append(*sale);
    showTiles();
}

void ManagerVipSalesModel::becameCurrent()
{
    if (!m_detailOpen)
        return;
    // Cleared before the reload, so one visit to the detail causes one reload however often the
    // board becomes current again.
    m_detailOpen = false;
    refresh();
}

void ManagerVipSalesModel::mainButton()
{
    // The cases must match those of buttonTitle, or the button would do something other than it
    // says.
    if (m_selection.isEmpty())
        Lifetime::deliver(newSaleTask(), this, [](bool) {});
    else if (m_selection.size() == 1)
        Lifetime::deliver(moveTask(), this, [](bool) {});
    else
        Lifetime::deliver(joinTask(), this, [](bool) {});
}

QCoro::Task<bool> ManagerVipSalesModel::newSaleTask()
{
    // The number dialog needs the branch's range: without the branch nothing opens.
    if (!m_branch || !m_branch->conusStartNo || !m_branch->conusEndNo) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("branch_not_loaded")));
        co_await std::move(told);
        co_return false;
    }
    const int start = int(*m_branch->conusStartNo);
    const int end = int(*m_branch->conusEndNo);
    // This runs before the number is asked for, so it is done even when the dialog is then
    // dismissed.
    auto clearing = MemberSale::clear();
    if (!co_await Lifetime::whileAlive(this, std::move(clearing)))
        co_return false;
    auto asked = BoardPrompts::instance().tableNumberDialog(start, end);
    const std::optional<bool> stored = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!stored || !*stored)
        co_return false;
    // The order type changes only once a number was stored; a dismissed dialog leaves it alone. In
    // kiosk mode menuClosed sets it back.
    Utils::state().setOrderType(OrderType::vip);
    Utils::state().setSelectedOrderType(OrderType::vip);
    emit menuRequested(m_branchId);
    co_return true;
}

void ManagerVipSalesModel::menuClosed(const QString &result)
{
    // Only these two answers reload the board; any other close of the menu leaves everything as it
    // is.
    if (result != QStringLiteral("refreshData") && result != QStringLiteral("refresh"))
        return;
    if (Utils::state().appMode() == AppMode::kiosk) {
        Utils::state().setOrderType(OrderType::restaurant);
        Utils::state().setSelectedOrderType(OrderType::restaurant);
    }
    refresh();
}

QCoro::Task<std::optional<qint64>> ManagerVipSalesModel::checkedTableNo(std::optional<QString> typed)
{
    // An empty or dismissed entry ends quietly, while a missing branch range or a wrong number is
    // told in a dialog.
    if (!typed || typed->trimmed().isEmpty())
        co_return std::nullopt;
    if (!m_branch || !m_branch->conusStartNo || !m_branch->conusEndNo) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("branch_not_loaded")));
        co_await std::move(told);
        co_return std::nullopt;
    }
    bool ok = false;
    const qint64 number = typed->trimmed().toLongLong(&ok);
    const qint64 start = *m_branch->conusStartNo;
    const qint64 end = *m_branch->conusEndNo;
    // Both ends belong to the range: with 1 to 20, 20 passes and 21 is refused. Text that isn't a
    // whole number gets the same message.
    if (!ok || number < start || number > end) {
        const QString range = QString::number(start) + QStringLiteral("–") + QString::number(end);
        auto told = Dialogs::instance().showInfoDialog(Lang::getDynamic(QStringLiteral("table_no_out_of_range"), range));
        co_await std::move(told);
        co_return std::nullopt;
    }
    co_return number;
}

QCoro::Task<bool> ManagerVipSalesModel::moveTask()
{
    if (m_selection.size() != 1)
        co_return false;
    // A copy, because a reload may replace the selection while the sheet is open.
    const MemberSale sale = m_selection.first();
    auto asked = BoardPrompts::instance().tableNoSheet(sale.tableNo.value_or(QString()), sale.id, true);
    const std::optional<std::optional<QString>> typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed)
        co_return false;
    auto checking = checkedTableNo(*typed);
    const std::optional<std::optional<qint64>> tableNo = co_await Lifetime::whileAlive(this, std::move(checking));
    // The outer optional belongs to whileAlive, the inner one to the check, which has already told
    // the user what was wrong.
    if (!tableNo || !*tableNo)
        co_return false;
    qInfo() << "new table number" << **tableNo;
    const QString id = sale.id;
    const qint64 number = **tableNo;
    send([id, number]() { return MemberSale::requestTableChange(id, number); });
    co_return true;
}

QCoro::Task<bool> ManagerVipSalesModel::joinTask()
{
    if (m_selection.size() < 2)
        co_return false;
    // The sheet starts from the table number of the order picked first. It gets no order id, since
    // the number is meant for several orders.
    auto asked = BoardPrompts::instance().tableNoSheet(m_selection.first().tableNo.value_or(QString()), QString(), false);
    const std::optional<std::optional<QString>> typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed)
        co_return false;
    auto checking = checkedTableNo(*typed);
    const std::optional<std::optional<qint64>> tableNo = co_await Lifetime::whileAlive(this, std::move(checking));
    if (!tableNo || !*tableNo)
        co_return false;
    const QStringList ids = selection();
    const qint64 number = **tableNo;
    send([ids, number]() { return MemberSale::requestCombine(ids, number); });
    co_return true;
}

namespace {
// Awaits a call and keeps a copy of its envelope.
QCoro::Task<MyResult> keep(QCoro::Task<MyResult> call, std::shared_ptr<MyResult> into)
{
    MyResult reply = co_await std::move(call);
    *into = reply;
    co_return reply;
}

// The call under the loading overlay, which tells a failure; its envelope, or a failed one with
// the overlay's message when the overlay gave none.
QCoro::Task<MyResult> underOverlay(RequestCall call)
{
    // Starts as a failure, so a call that never delivers an envelope still ends in one that send
    // can test.
    auto shared = std::make_shared<MyResult>(MyResult::error(Lang::get(QStringLiteral("error_occurred"))));
    // The wrapper passes the reply on to the overlay unchanged and leaves a copy in shared, which
    // keeps the service's own message when the overlay answers none.
    RequestCall seen = [call, shared]() -> QCoro::Task<MyResult> { return keep(call(), shared); };
    auto sending = showLoadingWithRequest(seen);
    const std::optional<MyResult> done = co_await std::move(sending);
    co_return done ? *done : *shared;
}
} // namespace

void ManagerVipSalesModel::send(RequestCall call)
{
    run(underOverlay(std::move(call)), [this](const MyResult &result) {
        // After a failure the picks stay, so the user can try the same move or join again.
        if (!result.status)
            return;
        m_selection.clear();
        // The position marks go at once, before the reload brings the new table numbers.
        showTiles();
        refresh();
    });
}
