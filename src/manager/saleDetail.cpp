/*
 * Shows one order and runs the actions on it, such as paying, adding or returning lines, changing
 * the table and issuing its receipt again. Free functions turn the order into rows, tiles and
 * sizes for QML, while SaleDetailModel holds it in m_sale and replaces it whole when a reload
 * brings the same id. The actions are coroutines started by thin wrappers; they copy what they
 * need before waiting, since m_sale can change meanwhile, and stop when the model has gone. Pages
 * are asked for by signal, and pageClosed takes their answers and reloads.
 */
#include "saleDetail.h"

#include "appSettings.h"
#include "branch.h"
#include "converters.h"
#include "dataProvider.h"
#include "deviceHub.h"
#include "ebarimtSheet.h"
#include "extensions.h"
#include "itemReturn.h"
#include "lang.h"
#include "linkOpener.h"
#include "localService.h"
#include "navigator.h"
#include "orderingScreens.h"
#include "overlayBridge.h"
#include "pinCodeScreen.h"
#include "returnHistory.h"
#include "textEntrySheets.h"
#include "utils.h"

#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// Reads the literal as UTF-8, which the Cyrillic letter in the price badge needs.
QString s(const char *text) { return QString::fromUtf8(text); }

const QString ebarimtDialog = QStringLiteral("qrc:/Vurn/Manager/qml/SaleEbarimtDialog.qml");

// The keys are what QML reads. longPress starts as false, and orderRows turns it on for the number
// row.
QVariantMap row(const QString &key, const QString &value, bool accent = false, int maxLines = 1)
{
    return {{s("key"), key}, {s("value"), value}, {s("accent"), accent}, {s("maxLines"), maxLines},
            {s("longPress"), false}};
}

// A missing and an invalid date both give an empty text, which ebarimtRows tests to show its own
// wording.
QString dateText(const std::optional<QDateTime> &date)
{
    return date && date->isValid() ? ExtendedDateTime::toyyyyMMddHHmmss(*date) : QString();
}

// A coordinate as the shortest text that reads back as the same number.
QString coordinateText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
} // namespace

namespace SaleDetailGrid {
// Tiles that fit at 100 each after 32 is taken off: a width of 390 gives 358 / 100, so 3, and a
// width below 132 still gives 1. The cap is applied before the conversion to int, so a huge width
// cannot overflow it.
int perRow(double safeWidth)
{
    const double fits = std::floor((safeWidth - 32) / 100);
    return fits >= 1 ? int(std::min(fits, double(units))) : 1;
}

// Whole-number division: a count that does not divide the units evenly leaves some of them unused
// at the end of the row. The lower bound of 1 keeps a count of 0 from dividing by zero.
int spanAcross(int perRow)
{
    return units / std::max(perRow, 1);
}

// The multiplication has to come first, as 6 / 5 alone is 1. A span of 4 gives 24 / 5 = 4 and a
// span of 6 gives 36 / 5 = 7.
int spanDown(int perRow)
{
    // The whole part of 1.2 times the span, in whole numbers.
    return spanAcross(perRow) * 6 / 5;
}

QSizeF tileSize(double gridWidth, int perRow)
{
    // One unit is a column together with the gap after it. The last column has no gap behind it,
    // so one gap is added to the width before dividing, and each tile takes one off again. Two
    // tiles of half the units each then fill the width exactly with one gap between them.
    const double unit = (std::max(gridWidth, 0.0) + gap) / units;
    return QSizeF(std::max(0.0, spanAcross(perRow) * unit - gap), std::max(0.0, spanDown(perRow) * unit - gap));
}
} // namespace SaleDetailGrid

SaleLineTile SaleLineTile::of(const std::optional<MemberSaleItem> &line)
{
    SaleLineTile tile;
    // An entry without a line is the tile that adds lines; its other fields keep their defaults.
    if (!line) {
        tile.add = true;
        tile.plusCentre = true;
        return tile;
    }
    // A line with a quantity of 0 gets the centred plus as well, though it is not an add tile.
    tile.plusCentre = line->qty == 0;
    tile.returnable = line->isCanReturn();
    tile.qtyText = ExtendedDouble::toMoney(line->qty);
    tile.name = line->itemName.toUpper();
    // The badge counts in thousands: a price of 12500 is shown as 12.5 with the letter behind it.
    tile.priceBadge = ExtendedDouble::toMoney(line->discountedPrice / 1000) + s("к");
    tile.statusText = line->statusName();
    tile.statusColor = statusColorOf(line->orderStatus);
    tile.imageUrl = line->imageUrlText();
    return tile;
}

// The numbers are read as alpha, red, green, blue. Pending has an alpha of A3, 163 of 255, so the
// picture shows through by about a third; ready and the default are opaque.
QColor SaleLineTile::statusColorOf(OrderStatus status)
{
    switch (status) {
    case OrderStatus::pending: return QColor::fromRgba(0xA300384D);
    case OrderStatus::under_payment: return QColor::fromRgba(0xDDD10606);
    case OrderStatus::ready: return QColor::fromRgba(0xFFF4841A);
    default: return QColor::fromRgba(0xFF00394D);
    }
}

QVariantMap SaleLineTile::toMap() const
{
    return {{s("add"), add},
            {s("plusCentre"), plusCentre},
            {s("returnable"), returnable},
            {s("qtyText"), qtyText},
            {s("name"), name},
            {s("priceBadge"), priceBadge},
            {s("statusText"), statusText},
            {s("statusColor"), statusColor},
            {s("imageUrl"), imageUrl}};
}

namespace SaleDetailView {
// The one rule behind the add tile, the pay button and addLinesTask. It names the closed states,
// so a VIP order in any other state counts as open.
bool isOpenVip(const MemberSale &sale)
{
    const OrderStatus status = sale.orderStatus;
    return sale.orderType == OrderType::vip && status != OrderStatus::paid && status != OrderStatus::ready
        && status != OrderStatus::completed;
}

// The order of entries is shared by tiles() and tapTileTask, which address them by index. For an
// open VIP order index 0 is the add tile and index 1 the first line; otherwise index 0 is the
// first line.
QList<std::optional<MemberSaleItem>> items(const MemberSale &sale)
{
    QList<std::optional<MemberSaleItem>> entries;
    if (isOpenVip(sale))
        entries.append(std::nullopt);
    for (const MemberSaleItem &line : sale.items)
        entries.append(line);
    return entries;
}

QList<MemberSaleItem> returnItems(const MemberSale &sale)
{
    QList<MemberSaleItem> lines;
    // A returned line is one with a negative quantity; the empty add entry is skipped by the first
    // test.
    for (const std::optional<MemberSaleItem> &entry : items(sale))
        if (entry && entry->qty < 0)
            lines.append(*entry);
    return lines;
}

bool showPayButton(const MemberSale &sale)
{
    return isOpenVip(sale);
}

bool ebarimtAgain(const MemberSale &sale)
{
    return sale.posapis.isEmpty();
}

QVariantList orderRows(const MemberSale &sale)
{
    QVariantList rows;
    QVariantMap number = row(s("number"), s("#") + sale.tableNoText(), true);
    number.insert(s("longPress"), true);
    rows << number;
    rows << row(s("type"), sale.typeName());
    // An address may wrap over up to 100 lines, where the other rows keep to one.
    if (sale.orderType == OrderType::delivery)
        rows << row(s("address"), sale.memberAddressNameText(), false, 100);
    if (sale.orderType == OrderType::pickup)
        rows << row(s("pickup_time"), sale.arrivalTime ? ExtendedDuration::toHHmm(*sale.arrivalTime) : QString());
    rows << row(s("status"), sale.statusName());
    // The total appears when it differs from the amount to pay: 20000 against 18000 shows both
    // rows, while two equal sums show just the amount to pay.
    if (sale.price != sale.pricePay)
        rows << row(s("total_payment"), ExtendedDouble::toMoneyWithCurrency(sale.price));
    if (sale.priceService > 0)
        rows << row(s("service_charge"), ExtendedDouble::toMoneyWithCurrency(sale.priceService));
    if (sale.voucherPercent > 0)
        rows << row(s("discount_percentage"), ExtendedDouble::toMoneyWithPercent(sale.voucherPercent));
    rows << row(s("pay_amount"), ExtendedDouble::toMoneyWithCurrency(sale.pricePay), true);
    rows << row(s("paid_amount"), ExtendedDouble::toMoneyWithCurrency(sale.pricePaid));
    return rows;
}

QVariantList paymentRows(const MemberSale &sale)
{
    QVariantList rows;
    // Each payment gives one row in the same order, so the index of a tapped row is also its index
    // in sale.payments. The refund mark uses the same test as tapPaymentTask.
    for (const MemberSalePayment &payment : sale.payments) {
        rows << QVariantMap{{s("title"), payment.paymentTypeName},
                            {s("subtitle"), dateText(payment.date)},
                            {s("value"), ExtendedDouble::toMoneyWithCurrency(payment.price)},
                            {s("refund"), payment.price < 0}};
    }
    return rows;
}

QVariantList ebarimtRows(const MemberSale &sale)
{
    QVariantList rows;
    // Failed results get a row too, which keeps row numbers equal to the indexes tapEbarimtTask
    // uses. The title starts as the failure text and is replaced on success.
    for (const MemberSalePosApi &result : sale.posapis) {
        QString title = Lang::get(s("ebarimt_result_failed"));
        QString value;
        if (result.success) {
            // A citizen's receipt ("1") is known by its lottery number, any other by its customer.
            title = result.billType == QLatin1String("1")
                ? result.lottery
                : result.customerNo + s(" (") + result.customerName + s(")");
            value = ExtendedDouble::toMoneyWithCurrency(ExtendedString::toDouble(result.amount));
        }
        const QString date = dateText(result.date);
        rows << QVariantMap{{s("title"), title},
                            {s("subtitle"), date.isEmpty() ? Lang::get(s("date_missing")) : date},
                            {s("value"), value},
                            {s("success"), result.success}};
    }
    return rows;
}

QString ebarimtText(const MemberSalePosApi &result)
{
    return ebarimtLotteryText(result);
}

// The base address may end with a slash or not. Coordinates 47.9 and 106.9 give a query of
// "47.9,106.9"; QString::number writes a point whatever the system's language, so the comma stays
// a separator.
QUrl mapSearchUrl(double latitude, double longitude)
{
    QString base = AppSettings::instance().mapSearchUrl;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + s("maps/search/?api=1&query=") + coordinateText(latitude) + s(",") + coordinateText(longitude));
}
} // namespace SaleDetailView

SaleDetailModel::SaleDetailModel(QObject *parent)
    : ViewModel(parent)
{
}

// Setting the id loads nothing; start() or refresh() does, and until then m_sale is still the
// former order.
void SaleDetailModel::setSaleId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    emit changed();
}

void SaleDetailModel::setSale(const MemberSale &sale)
{
    m_sale = sale;
    emit changed();
}

QString SaleDetailModel::subtitle() const
{
    return s("#") + QString::number(m_sale.no);
}

bool SaleDetailModel::showPrint() const
{
    return Utils::state().appMode() != AppMode::user;
}

// Both coordinates must be present, and openMapTask relies on this before it dereferences them.
// The test is for presence, so a coordinate of 0 counts.
bool SaleDetailModel::showMap() const
{
    return m_sale.orderType == OrderType::delivery && m_sale.latitude && m_sale.longitude;
}

QString SaleDetailModel::mapAttribution() const
{
    return AppSettings::instance().mapAttribution;
}

QVariantList SaleDetailModel::tiles() const
{
    QVariantList tiles;
    for (const std::optional<MemberSaleItem> &entry : SaleDetailView::items(m_sale))
        tiles << SaleLineTile::of(entry).toMap();
    return tiles;
}

QVariantMap SaleDetailModel::grid(double safeWidth, double gridWidth) const
{
    // The two widths have separate parts: safeWidth decides how many tiles go in a row, gridWidth
    // how large each one is.
    const int perRow = SaleDetailGrid::perRow(safeWidth);
    const QSizeF size = SaleDetailGrid::tileSize(gridWidth, perRow);
    return {{s("perRow"), perRow},
            {s("across"), SaleDetailGrid::spanAcross(perRow)},
            {s("down"), SaleDetailGrid::spanDown(perRow)},
            {s("width"), size.width()},
            {s("height"), size.height()}};
}

void SaleDetailModel::start()
{
    refresh();
}

void SaleDetailModel::refresh()
{
    const QString id = m_id;
    if (id.isEmpty())
        return;
    // Cleared before the request, so that refreshTask cannot take the outcome of an earlier reload
    // for this one.
    m_reloadShown = false;
    load([id] { return MemberSale::requestGet(id); },
         [this, id](const MyResult &reply) { m_reloadShown = applyReload(id, reply); });
}

// Here `id` is the order that was asked for and m_id the one wanted now; they differ when
// setSaleId ran while the request was out.
bool SaleDetailModel::applyReload(const QString &id, const MyResult &reply)
{
    if (!reply.status)
        return false;
    const std::optional<std::optional<MemberSale>> read = dataToMemberSale(reply);
    // Only this order replaces the shown one: a reply without it, or with another, changes nothing.
    if (!read || !*read || (*read)->id != id || id != m_id)
        return false;
    setSale(**read);
    return true;
}

QCoro::Task<bool> SaleDetailModel::refreshTask()
{
    if (m_id.isEmpty())
        co_return false;
    refresh();
    // A reply made stale by a newer reload is dropped: the newest one answers.
    QCoro::Task<bool> applied = untilLoaded();
    if (!co_await std::move(applied))
        co_return false;
    // The callback given to load() has no way to return a value to this coroutine, so the outcome
    // passes through m_reloadShown.
    co_return m_reloadShown;
}

QCoro::Task<bool> SaleDetailModel::printTask()
{
    if (!showPrint() || m_sale.id.isEmpty())
        co_return false;
    // The call works on copies of the order and the printer name, so a reload during printing does
    // not change what is printed.
    const MemberSale order = m_sale;
    const QString printer = DeviceHub::instance()->currentDeviceMember().kiosk.printerName;
    RequestCall call = [order, printer]() { return LocalService::print(order, printer); };
    auto printing = Lifetime::whileAlive(this, showLoadingWithRequest(call));
    const std::optional<std::optional<MyResult>> printed = co_await std::move(printing);
    // Two layers: the outer is empty when the model has gone, the inner when the request gave no
    // result. Both must be filled for a success.
    co_return printed && *printed;
}

void SaleDetailModel::print()
{
    Lifetime::deliver(printTask(), this, [](bool) {});
}

// Runs a flow unless its flag says one is running already. The flag is passed as a member pointer,
// so paying and issuing a receipt each have their own and do not block one another.
QCoro::Task<bool> SaleDetailModel::oneAtATime(bool SaleDetailModel::*underWay,
                                              QCoro::Task<bool> (SaleDetailModel::*flow)())
{
    if (this->*underWay)
        co_return false;
    this->*underWay = true;
    auto running = Lifetime::whileAlive(this, (this->*flow)());
    const std::optional<bool> done = co_await std::move(running);
    // A view model that died meanwhile is not touched.
    if (!done)
        co_return false;
    // Reached whether the flow succeeded or not, so a failed attempt can be repeated.
    this->*underWay = false;
    co_return *done;
}

QCoro::Task<bool> SaleDetailModel::payTask()
{
    // One payment screen at a time.
    return oneAtATime(&SaleDetailModel::m_paying, &SaleDetailModel::payFlow);
}

QCoro::Task<bool> SaleDetailModel::payFlow()
{
    // Only for an order that was read from the service and is still open.
    if (!showPay() || m_sale.id.isEmpty() || m_sale.no <= 0)
        co_return false;
    const QString saleId = m_sale.id;
    const QString branchId = m_sale.branchId;
    if (branchId.isEmpty()) {
        auto told = Lifetime::whileAlive(this, Dialogs::instance().showInfoDialog(Lang::get(s("sale_branch_missing"))));
        co_await std::move(told);
        co_return false;
    }
    // The payment page is handed a whole Branch, and the order carries just its id, so the branch
    // is fetched first.
    RequestCall call = [branchId]() { return Branch::request(branchId); };
    auto loading = whileBusy(showLoadingWithRequest(call));
    const std::optional<std::optional<MyResult>> loaded = co_await std::move(loading);
    if (!loaded || !*loaded)
        co_return false;
    const std::optional<Branch> branch = dataToBranch(**loaded);
    if (!branch || branch->id != branchId) {
        auto told = Lifetime::whileAlive(this, Dialogs::instance().showInfoDialog(Lang::get(s("sale_branch_missing"))));
        co_await std::move(told);
        co_return false;
    }
    // A reload meanwhile may have found the order paid, or another order shown: then nothing opens.
    if (m_sale.id != saleId || !showPay())
        co_return false;
    // Must come before the push: the page's properties name the branch and isVip but not the
    // order, which is left here instead.
    DataProvider::instance()->setMemberSale(m_sale);
    emit pushRequested(PaymentScreens::forRoute(Routes::paymentWidget),
                       {{s("branch"), QVariant::fromValue(*branch)}, {s("isVip"), true}}, payPage);
    co_return true;
}

void SaleDetailModel::pay()
{
    Lifetime::deliver(payTask(), this, [](bool) {});
}

QCoro::Task<bool> SaleDetailModel::addLinesTask()
{
    if (!SaleDetailView::isOpenVip(m_sale) || m_sale.id.isEmpty())
        co_return false;
    const QString saleId = m_sale.id;
    const QString branchId = m_sale.branchId;
    AppState &state = Utils::state();
    // These are values of the whole process, not of this order. In kiosk mode pageClosed sets them
    // back to restaurant once the menu answers.
    state.setOrderType(OrderType::vip);
    state.setSelectedOrderType(OrderType::vip);
    auto clearing = Lifetime::whileAlive(this, MemberSale::clear());
    // The awaited call has no result of its own, so the wrapper answers with whether the model is
    // still there.
    const bool alive = co_await std::move(clearing);
    if (!alive)
        co_return false;
    emit pushRequested(OrderingScreens::forRoute(Routes::menuWidget),
                       {{s("branchId"), branchId},
                        {s("memberSale"), QVariantMap{{s("id"), saleId}}},
                        {s("showBackButton"), true},
                        {s("isKiosk"), false}},
                       menuPage);
    co_return true;
}

QCoro::Task<bool> SaleDetailModel::tapTileTask(int index)
{
    const QList<std::optional<MemberSaleItem>> entries = SaleDetailView::items(m_sale);
    if (index < 0 || index >= entries.size())
        co_return false;
    // A copy, so the line being returned stays the tapped one even if a reload replaces m_sale
    // while the dialog is open.
    const std::optional<MemberSaleItem> entry = entries.at(index);
    if (!entry) {
        auto adding = Lifetime::whileAlive(this, addLinesTask());
        const std::optional<bool> added = co_await std::move(adding);
        co_return added.value_or(false);
    }
    if (!entry->isCanReturn())
        co_return false;
    auto returning = Lifetime::whileAlive(this, ItemReturn::run(*entry));
    const std::optional<bool> sent = co_await std::move(returning);
    if (!sent || !*sent)
        co_return false;
    // Whatever the service answered, the lines and payments are read again.
    refresh();
    co_return true;
}

void SaleDetailModel::tapTile(int index)
{
    Lifetime::deliver(tapTileTask(index), this, [](bool) {});
}

QCoro::Task<bool> SaleDetailModel::changeTableTask()
{
    if (Utils::state().appMode() == AppMode::user || m_sale.id.isEmpty())
        co_return false;
    const QString saleId = m_sale.id;
    const QString tableNo = m_sale.tableNoText();
    YesNoDialogOptions question;
    question.title = s("#") + tableNo;
    question.note = Lang::get(s("change_table_number"));
    auto asking = Lifetime::whileAlive(this, Dialogs::instance().showYesNo(question));
    const std::optional<DialogAnswer> answer = co_await std::move(asking);
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;
    // The sheet saves the number itself; once it did, the order is read again to show it.
    auto sheet = Lifetime::whileAlive(this, saleNoChange(tableNo, saleId));
    const std::optional<std::optional<TableNoAnswer>> saved = co_await std::move(sheet);
    if (!saved)
        co_return false;
    // Three cases end without a reload: the model has gone, handled above, the sheet gave no
    // answer, or the number was not changed on the service.
    if (*saved && (*saved)->changedOnService)
        refresh();
    co_return true;
}

void SaleDetailModel::changeTable()
{
    Lifetime::deliver(changeTableTask(), this, [](bool) {});
}

QCoro::Task<bool> SaleDetailModel::tapPaymentTask(int index)
{
    // Only a refund, a payment with a negative sum, opens the sheet.
    if (index < 0 || index >= m_sale.payments.size() || !(m_sale.payments.at(index).price < 0))
        co_return false;
    // The sheet lists every returned line of the order, not just those belonging to the tapped
    // refund.
    QList<MemberSaleItem> lines = SaleDetailView::returnItems(m_sale);
    auto sheet = Lifetime::whileAlive(this, returnItemDetail(lines));
    co_await std::move(sheet);
    co_return true;
}

void SaleDetailModel::tapPayment(int index)
{
    Lifetime::deliver(tapPaymentTask(index), this, [](bool) {});
}

QCoro::Task<bool> SaleDetailModel::takeAgainTask()
{
    // One issue at a time, from the sheet to the new receipt's dialog: the update's overlay can
    // be dismissed while its call still runs, and a second tap then must send nothing.
    return oneAtATime(&SaleDetailModel::m_issuing, &SaleDetailModel::takeAgainFlow);
}

QCoro::Task<bool> SaleDetailModel::takeAgainFlow()
{
    if (m_sale.id.isEmpty())
        co_return false;
    const MemberSale order = m_sale;
    // The sheet starts from this order's recipient and leaves its choice in the process's
    // values; those belong to the order being taken on this device, so they are put back.
    AppState &state = Utils::state();
    const EbarimtType keptType = state.ebarimtBillType();
    const QString keptNo = state.posApiCustomerNo();
    const QString keptName = state.posApiCustomerName();
    auto asking = Lifetime::whileAlive(this, ebarimtChoice(order.posApiBillType, order.posApiCustomerNo));
    const std::optional<std::optional<EbarimtChoice>> chosen = co_await std::move(asking);
    // Put back before the check for a dead model: the process's values outlive this screen, so
    // closing it while the sheet is open must not leave the other recipient in them.
    state.setEbarimtBillType(keptType);
    state.setPosApiCustomerNo(keptNo);
    state.setPosApiCustomerName(keptName);
    if (!chosen)
        co_return false;
    // A dismissed sheet ends the re-issue: nothing is sent.
    if (!*chosen)
        co_return false;
    const EbarimtChoice choice = **chosen;
    const QString saleId = order.id;
    // The recipient is stored first and the receipt issued after it; if the update gives no
    // result, no receipt is asked for.
    RequestCall update = [saleId, choice]() {
        return MemberSale::requestUpdateEbarimtInfo(saleId, choice.type, choice.customerName, choice.customerNo);
    };
    LoadingRequestOptions dismissible;
    dismissible.isBarrierDismissible = true;
    auto updating = whileBusy(showLoadingWithRequest(update, dismissible));
    const std::optional<std::optional<MyResult>> updated = co_await std::move(updating);
    if (!updated || !*updated)
        co_return false;
    RequestCall issue = [saleId]() { return MemberSale::requestEbarimtTakeAgain(saleId); };
    auto issuing = whileBusy(showLoadingWithRequest(issue));
    const std::optional<std::optional<MyResult>> issued = co_await std::move(issuing);
    if (!issued || !*issued)
        co_return false;
    // The answer to the issue call is not read for the receipt; the reloaded order brings it.
    auto reloading = Lifetime::whileAlive(this, refreshTask());
    const std::optional<bool> reloaded = co_await std::move(reloading);
    // The receipt has been issued by now, so a failed reload or a switch to another order still
    // counts as a success and just skips the dialog.
    if (!reloaded || !*reloaded || m_sale.id != saleId)
        co_return true;
    if (const std::optional<MemberSalePosApi> receipt = m_sale.firstPosApi()) {
        auto shown = Lifetime::whileAlive(this, showEbarimt(*receipt));
        co_await std::move(shown);
    }
    co_return true;
}

void SaleDetailModel::takeAgain()
{
    Lifetime::deliver(takeAgainTask(), this, [](bool) {});
}

QCoro::Task<bool> SaleDetailModel::tapEbarimtTask(int index)
{
    // A failed result has no receipt to show, so a tap on its row does nothing.
    if (index < 0 || index >= m_sale.posapis.size() || !m_sale.posapis.at(index).success)
        co_return false;
    // The tapped receipt's own code and lottery.
    auto shown = Lifetime::whileAlive(this, showEbarimt(m_sale.posapis.at(index)));
    co_await std::move(shown);
    co_return true;
}

void SaleDetailModel::tapEbarimt(int index)
{
    Lifetime::deliver(tapEbarimtTask(index), this, [](bool) {});
}

// The receipt is taken by value: the coroutine stays suspended while the dialog is open, and a
// reload could replace the list it came from.
QCoro::Task<> SaleDetailModel::showEbarimt(MemberSalePosApi result)
{
    QVariantMap properties;
    properties.insert(s("title"), Lang::get(s("ebarimt_info")).toUpper());
    properties.insert(s("qrData"), result.qrData);
    properties.insert(s("text"), SaleDetailView::ebarimtText(result));
    auto asked = OverlayBridge::instance()->ask(ebarimtDialog, properties, true);
    co_await std::move(asked);
}

QCoro::Task<bool> SaleDetailModel::openMapTask()
{
    if (!showMap())
        co_return false;
    const QUrl url = SaleDetailView::mapSearchUrl(*m_sale.latitude, *m_sale.longitude);
    bool opened = false;
    const QString scheme = url.scheme().toLower();
    // The base address comes from the settings, so the finished address is checked to be a web
    // address before it is given to the system.
    if (url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))) {
        auto opening = Lifetime::whileAlive(this, LinkOpener::instance().openUrl(url));
        const std::optional<bool> result = co_await std::move(opening);
        if (!result)
            co_return false;
        opened = *result;
    }
    // One message serves both an address that was not accepted and one that could not be opened.
    if (!opened) {
        auto told = Lifetime::whileAlive(this, Dialogs::instance().showInfoDialog(Lang::get(s("could_not_launch_maps"))));
        co_await std::move(told);
    }
    co_return opened;
}

void SaleDetailModel::openMap()
{
    Lifetime::deliver(openMapTask(), this, [](bool) {});
}

// The purpose is the tag sent with pushRequested. The payment page answers "refresh" and the menu
// "refreshData"; other pairs change nothing.
void SaleDetailModel::pageClosed(const QString &purpose, const QString &answer)
{
    if (purpose == payPage && answer == QLatin1String("refresh")) {
        // After the next frame, once the payment screen has gone.
        QTimer::singleShot(0, this, &SaleDetailModel::refresh);
    } else if (purpose == menuPage && answer == QLatin1String("refreshData")) {
        // Undoes the VIP order type set by addLinesTask; in the other modes it stays as it was
        // set.
        if (Utils::state().appMode() == AppMode::kiosk) {
            Utils::state().setOrderType(OrderType::restaurant);
            Utils::state().setSelectedOrderType(OrderType::restaurant);
        }
        refresh();
    }
}
