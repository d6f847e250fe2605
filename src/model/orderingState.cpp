// The ordering half of the shared state: the branch menu, the current order, the cart
// operations, the reset of the whole state, and the reset after an order.

#include "dataProvider.h"

#include "lang.h"
#include "notificationFeed.h"
#include "recordCall.h"
#include "lifetime.h"
#include "utils.h"

#include <QPointer>


namespace {

// Gives the index of the first cart line for the product, or -1 when the cart has none. Callers
// must test for -1 before indexing.
qsizetype lineOf(const QList<MemberSaleItem> &cart, const QString &productId)
{
    for (qsizetype i = 0; i < cart.size(); ++i) {
        if (cart.at(i).productId == productId)
            return i;
    }
    return -1;
}

} // namespace

// ---- member picture ----

void DataProvider::setMemberImageUrl(const QString &address)
{
    // Member::set receives a local copy, which is then written back, so m_member ends up with the
    // new address even if that call changes it.
    m_member.imageUrl = address;
    const Member member = m_member;
    Member::set(member);
    m_member = member;
    notify(Part::Member);
}

// ---- menu ----

QCoro::Task<MyResult> DataProvider::reqMenu(QString branchId)
{
    // The old menu is dropped before the request, so a failed request leaves an empty menu and not
    // the previous branch's.
    m_menu = Menu();
    const QPointer<DataProvider> self(this);
    // The call is made before the co_await: GCC 12 destroys a temporary std::function built
    // inside a co_await expression twice.
    QCoro::Task<Result<Menu>> request = Menu::requestMenu(branchId, 0, [self] { return self && self->isMyMaster(); });
    Lifetime::Awaited<Result<Menu>> reply = co_await Lifetime::awaitFor(this, std::move(request));
    // The state is gone in this case, so the reply is passed on without touching a member.
    if (!reply.alive)
        co_return Utils::envelopeOf(reply.value);
    if (reply.value) {
        m_menu = reply.value.value();
        const QString remembered = Utils::state().selectedGroupId();
        // The remembered group wins if the new menu still has it. Otherwise, as after a change of
        // branch, the first group is selected; a menu without groups gets no selection.
        const bool reselected = !remembered.isEmpty() && m_menu.setGroupItemSelected(remembered);
        if (!reselected && !m_menu.groups.isEmpty())
            m_menu.setGroupItemSelected(m_menu.groups.at(0).id);
    }
    // This and the notification also run after a failure, so that views learn that the menu is now
    // empty.
    m_menu.setPackages(m_memberSaleItems);
    notify(Part::Menu);
    co_return Utils::envelopeOf(reply.value);
}

bool DataProvider::setMenuGroupItemSelected(const QString &groupId)
{
    if (!m_menu.setGroupItemSelected(groupId))
        return false;
    notify(Part::Menu);
    return true;
}

bool DataProvider::setMenuCategoryItemSelected(const QString &categoryId)
{
    if (!m_menu.setCategoryItemSelected(categoryId))
        return false;
    notify(Part::Menu);
    return true;
}

double DataProvider::getPackagePrice(const QString &packageId) const
{
    // An unknown id gives 0, the same answer as a package priced at 0.
    for (const ProductPackage &container : m_menu.packages) {
        if (container.id == packageId)
            return container.price;
    }
    return 0;
}

void DataProvider::changeToTake(const QString &productId)
{
    if (!m_menu.toggleToTake(productId))
        return;
    // The packages are set again from the cart because the toggle has just changed the menu's
    // products.
    m_menu.setPackages(m_memberSaleItems);
    notify(Part::Menu);
}

// ---- current order ----

void DataProvider::initSale()
{
    // The optional holds a fresh sale afterwards and is not empty, so cartChanged() goes on
    // copying the cart into it.
    m_memberSale = MemberSale();
    m_memberSaleItems = QList<MemberSaleItem>();
    notify(Part::MemberSale | Part::MemberSaleItems);
}

void DataProvider::setMemberSale(const std::optional<MemberSale> &sale)
{
    m_memberSale = sale;
    notify(Part::MemberSale);
}

void DataProvider::setMemberSaleId(const QString &id)
{
    if (!m_memberSale)
        m_memberSale = MemberSale();
    m_memberSale->id = id;
    notify(Part::MemberSale);
}

void DataProvider::setMemberSaleCancelled()
{
    // The cart and the rest of the sale stay as they are; initSale() is the call that empties
    // them.
    if (m_memberSale)
        m_memberSale->no = 0;
    notify(Part::MemberSale);
}

QCoro::Task<MyResult> DataProvider::reqCreateMemberSale(MemberSale sale)
{
    Lifetime::Awaited<Result<std::optional<MemberSale>>> reply =
        co_await Lifetime::awaitFor(this, MemberSale::requestCreated(sale));
    if (!reply.alive)
        co_return Utils::envelopeOf(reply.value);
    // A failed call keeps the current sale. A successful one replaces it, and since the answer is
    // itself optional, it may leave no sale at all.
    if (reply.value)
        m_memberSale = reply.value.value();
    notify(Part::MemberSale);
    co_return Utils::envelopeOf(reply.value);
}

// ---- cart ----

void DataProvider::cartChanged()
{
    // The sale carries its own copy of the lines, so a cart operation has to end here; without it
    // the sale and the menu's packages would still show the old cart.
    if (m_memberSale)
        m_memberSale->items = m_memberSaleItems;
    m_menu.setPackages(m_memberSaleItems);
    notify(Part::MemberSale | Part::MemberSaleItems | Part::Menu);
}

// Runs change on the product's line if the cart has one; otherwise appends the line that
// toSaleItem() makes, without running change on it. When toSaleItem() gives no line, the cart
// stays as it was and nothing is notified.
void DataProvider::changeOrAppendLine(const Product &product, const std::function<void(MemberSaleItem &)> &change)
{
    const qsizetype i = lineOf(m_memberSaleItems, product.id);
    if (i >= 0) {
        change(m_memberSaleItems[i]);
    } else {
        const auto line = product.toSaleItem(m_memberSaleItems);
        if (!line)
            return;
        m_memberSaleItems.append(*line);
    }
    cartChanged();
}

void DataProvider::addMemberSaleItem(const Product &product)
{
    changeOrAppendLine(product, [](MemberSaleItem &line) { line.qty += 1; });
}

void DataProvider::addMemberSaleItemQty(const Product &product, double qty)
{
    changeOrAppendLine(product, [qty](MemberSaleItem &line) { line.qty = qty; });
}

void DataProvider::removeMemberSaleItem(const Product &product)
{
    const qsizetype i = lineOf(m_memberSaleItems, product.id);
    // A line at quantity 1 drops to 0 and stays in the cart; removeAllMemberSaleItem() is what
    // takes lines out.
    if (i >= 0 && m_memberSaleItems.at(i).qty > 0)
        m_memberSaleItems[i].qty -= 1;
    cartChanged();
}

void DataProvider::removeAllMemberSaleItem(const Product &product)
{
    // Removes every line of the product, whereas lineOf() would find just the first.
    m_memberSaleItems.removeIf([&](const MemberSaleItem &line) { return line.productId == product.id; });
    cartChanged();
}

// ---- reset ----

void DataProvider::clear()
{
    m_member = Member();
    m_menu = Menu();
    m_memberSale = MemberSale();
    m_memberSaleItems.clear();
    m_appBanners.clear();
    m_helps.clear();
    m_masters.clear();
    m_products.clear();
    m_publicMasters.clear();
    m_notifications.clear();
    m_notificationGroups.clear();
    // The paging of the list goes with it; a page still on its way is dropped.
    NotificationFeed::of(this)->reset();
    // The banner position goes back to the start together with the banner list it points into.
    m_bannerIndex = 0;
    Utils::state().setOrderTableNo(QString(QLatin1String("")));
    // The list models empty with the lists (their rows' own signals; no property signal).
    m_masterModel->setRecords(m_masters);
    // The models are set after the lists were cleared above, because they are filled from those
    // lists.
    m_productModel->setRecords(m_products);
    m_publicMasterModel->setRecords(m_publicMasters);
    m_notificationModel->setRecords(m_notifications);
    m_memberSaleItemModel->setRecords(m_memberSaleItems);
}

QCoro::Task<> MemberSale::clear(bool paymentCancelled)
{
    // The values kept for one order go first, then the sale itself, and orderCleared comes last,
    // so that its listeners find the reset done. After a cancelled payment the cart is kept and
    // just the sale's number is zeroed, which lets the same lines be ordered again.
    Utils::state().setSelectedGroupId(QString(QLatin1String("")));
    Utils::state().setPosApiCustomerNo(QString(QLatin1String("")));
    Utils::state().setPosApiCustomerName(QString(QLatin1String("")));
    Utils::state().setOrderTableNo(QString(QLatin1String("")));
    Utils::state().setArrivalTime(Duration(0));
    Utils::state().setEbarimtBillType(EbarimtType::person);

    DataProvider *state = DataProvider::instance();
    if (paymentCancelled)
        state->setMemberSaleCancelled();
    else
        state->initSale();

    emit state->orderCleared();
    co_return;
}
