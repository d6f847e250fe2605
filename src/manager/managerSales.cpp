/*
 * Shows a paged, filtered list of sales as tiles, laid out one way for managers and waiters and
 * another way for the other modes. The model holds three filter indexes and the paging state; a
 * new page, page size or filter changes that state first and then calls refresh(), which reads it
 * for the request. A successful answer replaces the stored page, from which the tiles are rebuilt.
 */
#include "managerSales.h"

#include "converters.h"
#include "extensions.h"
#include "filterSheets.h"
#include "lang.h"
#include "lifetime.h"
#include "navigator.h"
#include "pagination.h"
#include "themeColors.h"


namespace {
// Builds the resource path from a bare name: "clock" gives "qrc:/icons/clock.svg".
QString icon(const char *name)
{
    return QStringLiteral("qrc:/icons/") + QLatin1String(name) + QStringLiteral(".svg");
}

// The badge icon of each order status, by its index.
QString statusIconOf(OrderStatus status)
{
    switch (status) {
    case OrderStatus::none: return icon("info");
    case OrderStatus::pending: return icon("clock");
    case OrderStatus::cancelled: return icon("close");
    case OrderStatus::returned: return icon("back-square");
    case OrderStatus::under_payment: return icon("wallet");
    case OrderStatus::paid: return icon("check");
    case OrderStatus::ready: return icon("done");
    case OrderStatus::completed: return icon("check-circle");
    }
    // Reached only by a value outside the listed statuses; the switch has no default, so compilers
    // can warn when a new status lacks a case.
    return icon("info");
}

QString labelOf(FilterSheets::Kind kind, int index)
{
    return Lang::get(FilterSheets::frame(kind).keys.value(index));
}

bool employeeMode()
{
    const AppMode mode = Utils::state().appMode();
    return mode == AppMode::manager || mode == AppMode::waiter;
}
} // namespace

// The device type is tested before the order type, so a nonzero one decides the label even for
// pickup or delivery. A missing table number or arrival time leaves just the prefix.
QString SaleTile::employeeLabel(const MemberSale &sale)
{
    const QString table = sale.tableNo.value_or(QString());
    if (sale.saleDeviceType != 0)
        return QStringLiteral("ТТ: ") + table;
    switch (sale.orderType) {
    case OrderType::pickup:
        return QStringLiteral("Цаг: ") + (sale.arrivalTime ? ExtendedDuration::toHHmm(*sale.arrivalTime) : QString());
    case OrderType::delivery: return QStringLiteral("Хүргэлт: ") + table;
    default: return QStringLiteral("Ширээ: ") + table;
    }
}

// The employee layout returns early, so note, logoUrl and statusIcon keep their defaults there;
// its status appears as coloured text in the subtitle instead.
SaleTile SaleTile::of(const MemberSale &sale, bool employee)
{
    SaleTile t;
    t.id = sale.id;
    if (employee) {
        t.title = employeeLabel(sale) + QStringLiteral("  |  ") + ExtendedDouble::toMoneyWithCurrency(sale.pricePaid);
        t.subtitle = Lang::get(enumName(sale.orderStatus)) + QStringLiteral("  |  ")
                     + ExtendedDateTime::toMMddHHmm(sale.date);
        t.subtitleColor = sale.statusColor();
        t.trailing = QString::number(sale.dayNo);
        return t;
    }
    const QString master = sale.masterName.value_or(QString());
    const QString branch = sale.branchName.value_or(QString());
    t.title = master;
    // The branch is shown only when it adds something: an empty name, or one equal to the
    // master's, leaves the subtitle empty.
    t.subtitle = !branch.isEmpty() && branch != master ? branch : QString();
    t.subtitleColor = ThemeColors::current().foreground();
    t.note = ExtendedDateTime::toyyyyMMddHHmmss(sale.date);
    t.trailing = ExtendedDouble::toMoneyWithCurrency(sale.pricePaid);
    t.logoUrl = sale.masterLogoUrlText();
    t.statusIcon = statusIconOf(sale.orderStatus);
    return t;
}

// The starting status filter is fixed from the mode at construction, paid for employees and index
// 0 otherwise, whereas employee() reads the mode anew on each call.
ManagerMemberSalesModel::ManagerMemberSalesModel(QObject *parent)
    : ViewModel(parent)
    , m_status(employeeMode() ? enumIndex(OrderStatus::paid) : 0)
    , m_tiles(GadgetListModel::of<SaleTile>(this))
{
}

QString ManagerMemberSalesModel::title() const
{
    return Lang::get(Utils::state().appMode() == AppMode::manager ? QStringLiteral("sales") : QStringLiteral("purchases"))
        .toUpper();
}

bool ManagerMemberSalesModel::employee() const
{
    return employeeMode();
}

QString ManagerMemberSalesModel::dateLabel() const
{
    return labelOf(FilterSheets::Kind::date, m_date);
}

QString ManagerMemberSalesModel::statusLabel() const
{
    return labelOf(FilterSheets::Kind::orderStatus, m_status);
}

QString ManagerMemberSalesModel::typeLabel() const
{
    return labelOf(FilterSheets::Kind::orderType, m_type);
}

QList<SaleTile> ManagerMemberSalesModel::tileList() const
{
    QList<SaleTile> out;
    // Before the first successful load there is no page, so the list is empty.
    if (!m_pages.last)
        return out;
    const bool asEmployee = employee();
    for (const MemberSale &sale : m_pages.last->items)
        out.append(SaleTile::of(sale, asEmployee));
    return out;
}

Paging ManagerMemberSalesModel::pagingInForce() const
{
    return m_pages.inForce();
}

QVariantMap ManagerMemberSalesModel::pagingMap() const
{
    return Pager::pagingMap(pagingInForce());
}

void ManagerMemberSalesModel::refresh()
{
    // The filters and paging are copied into the request, so it keeps the values of this call even
    // if the members change before it runs.
    const Paging paging = pagingInForce();
    const int date = m_date;
    const int status = m_status;
    const int type = m_type;
    load([paging, date, status, type] {
        return MemberSalesPaging::request(paging.pageSize, date, paging.currentPage, status, type);
    },
         [this](const MyResult &result) {
             // A failed load leaves the previous page and its tiles in place.
             if (!result.status)
                 return;
             if (std::optional<MemberSalesPaging> page = dataToMemberSalesPaging(result)) {
                 // The page must be stored before tileList() runs, because that builds the tiles
                 // from m_pages.last.
                 m_pages.last = std::move(*page);
                 m_tiles->setRecords(tileList());
                 emit changed();
             }
         });
}

void ManagerMemberSalesModel::choosePage(int answer)
{
    if (!m_pages.choosePage(answer))
        return;
    emit changed();
    // The signal carries 700 for page sizes above 10 and 500 otherwise, so a size of exactly 10
    // gives 500.
    emit scrollToTop(m_pages.pageSize > 10 ? 700 : 500);
    refresh();
}

void ManagerMemberSalesModel::choosePageSize(const QString &text)
{
    const std::optional<int> size = m_pages.choosePageSize(text);
    if (!size)
        return;
    m_pages.pageSize = *size;
    emit changed();
    refresh();
}

void ManagerMemberSalesModel::chooseFilter(int filter)
{
    // The filter arrives as a plain int, so it is checked against the enum's range, 0 to 2, before
    // the cast.
    if (filter < 0 || filter > int(Filter::type))
        return;
    Lifetime::deliver(chooseFilterTask(Filter(filter)), this, [](bool) {});
}

QCoro::Task<bool> ManagerMemberSalesModel::chooseFilterTask(Filter filter)
{
    // A reference to the chosen filter's member, so one path serves all three; it points into this
    // model and may only be used while the model lives.
    int &index = filter == Filter::date ? m_date : filter == Filter::status ? m_status : m_type;
    auto asked = ManagerHost::instance().filterSheet(filter, index);
    const auto chosen = co_await Lifetime::whileAlive(this, std::move(asked));
    // The outer optional comes from the lifetime guard and the inner one is the sheet's answer,
    // none when dismissed. Both are checked before index is written.
    if (!chosen || !*chosen)
        co_return false;
    index = **chosen;
    // The page number belonged to the old filter's results, so it is reset before refresh() reads
    // the paging.
    m_pages.toFirstPage();
    emit changed();
    refresh();
    co_return true;
}

void ManagerMemberSalesModel::openSale(const QString &id)
{
    if (id.isEmpty())
        return;
    // Marks that a detail was opened from here, which becameCurrent() uses to reload the list on
    // return.
    m_detailOpen = true;
    Navigator::instance().open(Routes::managerMemberSaleDetail, {{QStringLiteral("saleId"), id}});
}

void ManagerMemberSalesModel::becameCurrent()
{
    if (!m_detailOpen)
        return;
    // Cleared so that one opened detail causes one reload, and later returns without a detail
    // cause none.
    m_detailOpen = false;
    refresh();
}
