/*
 * Holds the sizes of the cart sheet and the model behind it. The cart itself lives in
 * DataProvider: the model's actions change it there, and its changed signal brings the rows up to
 * date through refresh. The pick-up slots are shared too, but have no such signal here, so
 * chooseSlot refreshes them itself. Paying goes through pay and onTap, which either send a
 * table-service order and close the sheet, or open the payment screen and leave the sheet open.
 */
#include "cartSheetModel.h"

#include "choiceSheets.h"
#include "clock.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "memberSale.h"
#include "menuSeams.h"
#include "navigator.h"
#include "textFormat.h"
#include "utils.h"

#include <algorithm>

namespace CartSheetRules {

double headerHeight(bool vip, double windowWidth)
{
    if (vip)
        return 76;
    return std::min(windowWidth, bandWidth) >= 500 ? 80 : 60;
}

double requestedHeight(int itemCount, bool vip, double windowWidth, double safeHeight)
{
    // A negative count is taken as 0. A table-service order gets no allowance for the pick-up row.
    const double wanted = rowAllowance * std::max(0, itemCount) + headerHeight(vip, windowWidth) + 16 + footerReserve
        + (vip ? 0 : pickupAllowance);
    // Capped at 60% of the safe height: with 1000 available, a wish of 700 becomes 600.
    return wanted > 0.6 * safeHeight ? 0.6 * safeHeight : wanted;
}

double sheetHeight(int itemCount, bool vip, double windowWidth, double safeHeight, double windowHeight)
{
    // A second cap of 9/16 of the window. With window and safe height both 1000, it cuts the 600
    // above to 562.5.
    return std::min(requestedHeight(itemCount, vip, windowWidth, safeHeight), windowHeight * 9 / 16);
}

double fittedHeight(double sheetHeight, double needed, double windowHeight)
{
    // Grows the sheet towards what its content needs, up to a share of the window. The result is
    // never below sheetHeight, even when that already exceeds the share.
    return std::min(std::max(sheetHeight, needed), std::max(sheetHeight, mostWindowShare * windowHeight));
}

double sideInset(double windowWidth)
{
    // Half of the width beyond the band, divided by 1.2: 240 to spare gives 120, then 100.
    return windowWidth > bandWidth ? (windowWidth - bandWidth) / 2 / 1.2 : 0;
}

double footerScale(AppMode mode, double windowWidth, double windowHeight)
{
    if (mode != AppMode::kiosk)
        return 1;
    const bool portrait = windowHeight >= windowWidth;
    // A square window counts as portrait. A kiosk of 1080 by 1920 gets 1.5, one of 2160 by 3840
    // gets 2.5.
    return portrait && windowWidth > 1200 ? 2.5 : 1.5;
}

QString slotText(const QTime &time)
{
    // Only the minutes are padded: five past nine is "9:05".
    return QString::number(time.hour()) + QLatin1Char(':') + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace CartSheetRules

CartSheetModel::CartSheetModel(QObject *parent)
    : ViewModel(parent)
    , m_vip(Utils::state().orderType() == OrderType::vip)
    , m_rows(GadgetListModel::of<CartRow>(this))
    , m_slots(GadgetListModel::of<CartSlot>(this))
{
    connect(DataProvider::instance(), &DataProvider::changed, this, &CartSheetModel::refresh);
    refresh();
    refreshSlots();
}

void CartSheetModel::setBranch(const Branch &branch)
{
    m_branch = branch;
    emit branchChanged();
}

void CartSheetModel::setBranchValue(const QVariant &value)
{
    // A value that does not hold a branch resets the model to a default Branch.
    setBranch(value.canConvert<Branch>() ? value.value<Branch>() : Branch());
}

QList<Product> CartSheetModel::products() const
{
    return DataProvider::instance()->menu().selectedProducts();
}

QString CartSheetModel::total() const
{
    return TextFormat::moneyWithCurrency(DataProvider::instance()->menu().totalPrice());
}

QColor CartSheetModel::colour() const
{
    return CartTile::colourOf(DataProvider::instance()->menu().style.defaultColor);
}

QString CartSheetModel::payTitle() const
{
    return m_vip ? Lang::get(QStringLiteral("to_order")) : Lang::get(QStringLiteral("pay1"));
}

bool CartSheetModel::showsPickupRow() const
{
    return m_branch.isPickup && Utils::state().orderType() == OrderType::pickup
        && Utils::state().appMode() != AppMode::kiosk;
}

double CartSheetModel::footerScale(double windowWidth, double windowHeight)
{
    return CartSheetRules::footerScale(Utils::state().appMode(), windowWidth, windowHeight);
}

double CartSheetModel::rowScale(double windowWidth, double windowHeight)
{
    return CartTile::scale(Utils::state().appMode(), windowWidth, windowHeight);
}

void CartSheetModel::refresh()
{
    const QList<Product> inCart = products();
    const OrderType orderType = Utils::state().orderType();
    const Branch kioskBranch = CartTile::kioskBranch();
    QList<CartRow> next;
    next.reserve(inCart.size());
    for (const Product &p : inCart)
        next.append(CartTile::rowOf(p, orderType, kioskBranch));
    // The rows and m_empty are set before cartChanged, so its listeners find both up to date.
    m_rows->setRecords(next);
    m_empty = inCart.isEmpty();
    emit cartChanged();
    // The last product left the cart: the sheet has nothing to show.
    if (m_empty)
        emit closeRequested(QString());
}

void CartSheetModel::refreshSlots()
{
    QList<CartSlot> next;
    for (const PickUpTime &t : std::as_const(PickUpTime::times))
        next.append({CartSheetRules::slotText(t.time), t.selected});
    m_slots->setRecords(next);
}

std::optional<Product> CartSheetModel::productOf(const QString &productId) const
{
    // Searches the whole menu, not just the cart, and returns a copy that stays valid when the
    // menu changes later.
    const QList<Product> &all = DataProvider::instance()->menu().products;
    const auto it = std::find_if(all.cbegin(), all.cend(), [&](const Product &p) { return p.id == productId; });
    if (it == all.cend())
        return std::nullopt;
    return *it;
}

void CartSheetModel::add(const QString &productId)
{
    if (const auto product = productOf(productId))
        DataProvider::instance()->addMemberSaleItem(*product);
}

void CartSheetModel::remove(const QString &productId)
{
    if (const auto product = productOf(productId))
        DataProvider::instance()->removeMemberSaleItem(*product);
}

void CartSheetModel::toggleTakeAway(const QString &productId)
{
    // The desktop has no haptic feedback; the flag flips at once.
    if (productOf(productId))
        DataProvider::instance()->changeToTake(productId);
}

void CartSheetModel::askRemove(const QString &productId)
{
    // The answer is not needed: a removal reaches the rows through DataProvider's changed signal.
    Lifetime::deliver(confirmRemove(productId), this, [](bool) {});
}

QCoro::Task<bool> CartSheetModel::confirmRemove(QString productId)
{
    // The copy is held across the dialog. After the answer the code uses only locals and shared
    // state, no member, since the model may be gone by then.
    const std::optional<Product> product = productOf(productId);
    if (!product)
        co_return false;
    YesNoDialogOptions options;
    options.title = product->name;
    options.note = Lang::get(QStringLiteral("remove_product_from_order"));
    options.yesBtnTitle = Lang::get(QStringLiteral("remove"));
    options.yesBtnTitleColor = colour();
    auto asked = Dialogs::instance().showYesNo(options);
    const DialogAnswer answer = co_await std::move(asked);
    if (answer != DialogAnswer::yes)
        co_return false;
    // The cart is the shared state's: it goes whether or not the sheet is still open.
    DataProvider::instance()->removeAllMemberSaleItem(*product);
    co_return true;
}

void CartSheetModel::chooseSlot(int index)
{
    QList<PickUpTime> &times = PickUpTime::times;
    if (index < 0 || index >= times.size())
        return;
    for (PickUpTime &t : times)
        t.selected = false;
    times[index].selected = true;
    // Copied out of the list, because setTimes below may replace its entries.
    const QTime chosen = times.at(index).time;
    // The slots never pass midnight, so today at the slot's time is the slot itself.
    if (TimeOfDayExtension::toDateTime(chosen) < Clock::now().addSecs(840))
        PickUpTime::setTimes(m_branch.pickupClosedHour);
    else
        Utils::state().setArrivalTime(TimeOfDayExtension::toDuration(chosen));
    refreshSlots();
}

void CartSheetModel::pay()
{
    if (busy())
        return;
    // Busy until the tap's road ends: a second tap meanwhile sends nothing.
    Lifetime::deliver(whileBusy(onTap()), this, [this](const std::optional<std::optional<QString>> &answer) {
        // The outer optional comes from whileBusy, the inner one is onTap's answer. The sheet
        // closes only when both hold a value.
        if (answer && *answer)
            emit closeRequested(**answer);
    });
}

QCoro::Task<std::optional<QString>> CartSheetModel::onTap()
{
    if (m_vip) {
        auto send = sendTableService();
        co_return co_await std::move(send);
    }
    if (Utils::state().appMode() == AppMode::kiosk) {
        // Cleared before the pager question, so a number from an earlier order cannot stay on one
        // that gets none.
        Utils::state().setOrderTableNo(QString());
        // A branch that numbers by pager but gives no range cannot check a number: the payment
        // screen opens as for automatic numbering.
        if (m_branch.saleNoType == SaleNoType::custom && m_branch.conusStartNo && m_branch.conusEndNo) {
            auto ask = askPagerNumber();
            // The model's members are needed after the wait, so the wait is tied to its lifetime.
            // Without a stored number the payment screen stays shut.
            const std::optional<bool> stored = co_await Lifetime::whileAlive(this, std::move(ask));
            if (!stored || !*stored)
                co_return std::nullopt;
        }
    }
    pushPaymentWidget();
    co_return std::nullopt;
}

QCoro::Task<bool> CartSheetModel::askPagerNumber()
{
    // A cash desk's staff enter the number; a customer's kiosk shows the pager picture.
    const bool cashDesk = MenuDevice::instance().currentRole().isCashDesk;
    // Both ends of the range are read unchecked; onTap makes sure they are present before it calls
    // this.
    auto ask = showConusNumberDialog(int(*m_branch.conusStartNo), int(*m_branch.conusEndNo), cashDesk);
    const bool stored = co_await std::move(ask);
    co_return stored;
}

QCoro::Task<std::optional<QString>> CartSheetModel::sendTableService()
{
    DataProvider *data = DataProvider::instance();
    MemberSale order = data->memberSale().value_or(MemberSale());
    // What the sheet shows: the products whose quantity is above 0 with their take-away choice
    // as it stands now, then the containers they need. An existing order gets the same lines
    // as a new one, so a line brought down to 0 is not sent and a switched take-away counts.
    const QList<MemberSaleItem> lines = data->menu().itemsToSaleItems();
    std::optional<MyResult> reply;
    // An order the service already has only gains lines, sent under its id. A new one is filled in
    // from the branch and the shared state first.
    if (!order.isNewVip()) {
        const QString saleId = order.id;
        auto task = showLoadingWithRequest([saleId, lines] { return MemberSale::requestAddSaleItems(saleId, lines); });
        reply = co_await std::move(task);
    } else {
        const AppState &state = Utils::state();
        order.branchId = m_branch.id;
        order.items = lines;
        order.orderType = state.orderType();
        order.tableNo = state.orderTableNo();
        order.arrivalTime = state.arrivalTime();
        order.posApiBillType = state.ebarimtBillType();
        order.posApiCustomerNo = state.posApiCustomerNo();
        order.posApiCustomerName = state.posApiCustomerName();
        // Stored before the request is sent, so the shared state holds the filled-in order
        // whatever the reply.
        data->setMemberSale(order);
        auto task = showLoadingWithRequest([order] { return MemberSale::requestCreate(order); });
        reply = co_await std::move(task);
    }
    // Without a reply there is no answer, so pay leaves the sheet open.
    if (!reply)
        co_return std::nullopt;
    co_return backAnswer;
}

// isVip is fixed to false because onTap sends table-service orders another way and never gets here
// with one.
void CartSheetModel::pushPaymentWidget()
{
    // The payment screen comes in at once over the sheet, which stays open beneath it.
    Navigator::instance().open(Routes::paymentWidget,
                               {{QStringLiteral("branch"), QVariant::fromValue(m_branch)}, {QStringLiteral("isVip"), false}},
                               Navigator::Transition::immediate);
}
