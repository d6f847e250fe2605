/*
 * Holds the app's data (member, restaurants, products, notifications and more) in one shared
 * object and tells the views when it changes. Setters write their field first and then call
 * notify() with the part touched, which refills the list model of that part, if it has one, and
 * emits the signals. The two requests do the same once their reply has arrived. changeMaster(),
 * sortProducts() and defaultMaster() change records without notifying, so the list models show
 * their effect only after the next notify() for that part.
 */
#include "dataProvider.h"

#include "clock.h"
#include "converters.h"
#include "lang.h"
#include "gadgetListModel.h"
#include "lifetime.h"
#include "menu.h"
#include "recordCall.h"

#include <algorithm>

#include <QQmlEngine>

DataProvider::DataProvider(QObject *parent)
    : QObject(parent)
    , m_masterModel(GadgetListModel::of<Master>(this))
    , m_productModel(GadgetListModel::of<Product>(this))
    , m_publicMasterModel(GadgetListModel::of<MasterPublic>(this))
    , m_notificationModel(GadgetListModel::of<CustomNotification>(this))
    , m_memberSaleItemModel(GadgetListModel::of<MemberSaleItem>(this))
{
}

// Each list model is refilled before the signal of its part, so a slot that reads the model finds
// the new rows. The general changed() goes out last, once per call, whatever the parts.
void DataProvider::notify(Parts parts)
{
    if (parts & Part::Member)
        emit memberChanged();
    if (parts & Part::Masters) {
        m_masterModel->setRecords(m_masters);
        emit mastersChanged();
    }
    // isMyMaster() depends on both the member and the restaurants, so a change of either announces
    // it, and a change of both announces it once.
    if (parts & (Part::Member | Part::Masters))
        emit isMyMasterChanged();
    if (parts & Part::PublicMasters) {
        m_publicMasterModel->setRecords(m_publicMasters);
        emit publicMastersChanged();
    }
    if (parts & Part::AppBanners)
        emit appBannersChanged();
    if (parts & Part::BannerIndex)
        emit bannerIndexChanged();
    if (parts & Part::Helps)
        emit helpsChanged();
    if (parts & Part::Products) {
        m_productModel->setRecords(m_products);
        emit productsChanged();
    }
    if (parts & Part::Notifications) {
        m_notificationModel->setRecords(m_notifications);
        emit notificationsChanged();
    }
    if (parts & Part::Menu)
        emit menuChanged();
    if (parts & Part::MemberSale)
        emit memberSaleChanged();
    if (parts & Part::MemberSaleItems) {
        m_memberSaleItemModel->setRecords(m_memberSaleItems);
        emit memberSaleItemsChanged();
    }
    emit changed();
}

DataProvider *DataProvider::instance()
{
    static DataProvider *object = [] {
        auto *o = new DataProvider(nullptr);
        // The object has no parent, so without this the QML engine could take ownership and
        // garbage-collect it while C++ still holds the pointer.
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

// ---- member ----

void DataProvider::setMember(const Member &member)
{
    m_member = member;
    notify(Part::Member);
}

// Only the member is reset; the restaurants, products and notifications stay until their own
// setters replace them.
void DataProvider::removeMember()
{
    m_member = Member();
    notify(Part::Member);
}

// ---- restaurants ----

Master *DataProvider::findMaster(const QString &masterId)
{
    // The pointer leads into m_masters itself, so it holds only until the list is next replaced,
    // shrunk or detached.
    for (Master &m : m_masters) {
        if (m.id == masterId)
            return &m;
    }
    return nullptr;
}

void DataProvider::setMasters(const QList<Master> &masters)
{
    m_masters = masters;
    notify(Part::Masters);
}

// Gives a copy of the first restaurant marked as default. When none is marked, the first in the
// list is marked for good, so later calls find the same one; an empty list gives a new Master and
// marks nothing.
Master DataProvider::defaultMaster()
{
    if (m_masters.isEmpty())
        return Master();
    for (const Master &m : std::as_const(m_masters)) {
        if (m.isDefault)
            return m;
    }
    m_masters[0].isDefault = true;
    return m_masters.at(0);
}

bool DataProvider::isMyMaster()
{
    // Called for its side effect of marking a default restaurant; the returned copy is not needed.
    defaultMaster();
    return m_member.hasMaster && !m_masters.isEmpty();
}

void DataProvider::setMasterIsDefault(const QString &masterId)
{
    // Checked before the loop, since an unknown id would otherwise clear the mark on every
    // restaurant.
    if (!findMaster(masterId))
        return;
    for (Master &m : m_masters)
        m.isDefault = m.id == masterId;
    notify(Part::Masters);
}

void DataProvider::setMasterLogoUrl(const QString &masterId, const QString &logoUrl)
{
    Master *m = findMaster(masterId);
    if (!m)
        return;
    m->logoUrl = logoUrl;
    notify(Part::Masters);
}

// Runs the callback on the stored record itself and returns false, without calling it, for an
// unknown id. No signal is sent here.
bool DataProvider::changeMaster(const QString &masterId, const std::function<void(Master &)> &change)
{
    Master *m = findMaster(masterId);
    if (!m)
        return false;
    change(*m);
    return true;
}

void DataProvider::addMasterBranch(const QString &masterId, const Branch &branch)
{
    Master *m = findMaster(masterId);
    if (!m)
        return;
    // A branch whose id is already held is not added again and the stored one is kept as it is;
    // the signal goes out either way.
    const bool held = std::any_of(m->branches.cbegin(), m->branches.cend(),
                                  [&](const Branch &b) { return b.id == branch.id; });
    if (!held)
        m->branches.append(branch);
    notify(Part::Masters);
}

void DataProvider::setMasterBranches(const QString &masterId, const QList<Branch> &branches)
{
    Master *m = findMaster(masterId);
    if (!m)
        return;
    m->branches = branches;
    notify(Part::Masters);
}

void DataProvider::setMasterBranch(const QString &masterId, const Branch &branch)
{
    Master *m = findMaster(masterId);
    if (!m)
        return;
    for (Branch &b : m->branches) {
        if (b.id == branch.id) {
            // Only the name is taken over; the other fields of the stored branch keep their
            // values. An unknown branch id changes nothing and sends no signal.
            b.name = branch.name;
            notify(Part::Masters);
            return;
        }
    }
}

void DataProvider::deleteMasterBranch(const QString &masterId, const QString &branchId)
{
    Master *m = findMaster(masterId);
    if (!m)
        return;
    if (m->branches.removeIf([&](const Branch &b) { return b.id == branchId; }) > 0)
        notify(Part::Masters);
}

QCoro::Task<> DataProvider::deleteMaster(QString masterId)
{
    if (m_masters.removeIf([&](const Master &m) { return m.id == masterId; }) == 0)
        co_return;
    // Sent before notify(), so its slots already find m_masters empty while the list model still
    // shows the removed restaurant.
    if (m_masters.isEmpty())
        emit lastMasterDeleted();
    notify(Part::Masters);
}

// ---- public restaurants ----

void DataProvider::setPublicMasters(const QList<MasterPublic> &publicMasters)
{
    m_publicMasters = publicMasters;
    notify(Part::PublicMasters);
}

// ---- banners ----

QCoro::Task<MyResult> DataProvider::reqAppBanners()
{
    Lifetime::Awaited<Result<QList<AppBanner>>> reply = co_await Lifetime::awaitFor(this, AppBanner::requestList());
    // The provider may be destroyed while the request is pending; then no member may be touched,
    // and the caller just gets the reply's envelope.
    if (!reply.alive)
        co_return Utils::envelopeOf(reply.value);
    // A failed request keeps the banners loaded earlier, yet the signal below is still sent.
    if (reply.value)
        m_appBanners = reply.value.value();
    notify(Part::AppBanners);
    co_return Utils::envelopeOf(reply.value);
}

void DataProvider::setBannerIndex(int index)
{
    m_bannerIndex = index;
    notify(Part::BannerIndex);
}

// ---- support topics ----

void DataProvider::setHelps(const QList<Help> &helps)
{
    m_helps = helps;
    notify(Part::Helps);
}

// ---- notifications ----

QList<CustomNotificationGroup> DataProvider::groupByAge(const QList<CustomNotification> &notifications,
                                                        const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    // Lower limits of the first four groups, tested in order with the first match winning. At
    // 10:00 on Wednesday the 15th they are 09:00, midnight today, midnight of Monday the 13th and
    // midnight of the 1st. They need not descend: at 00:30 the first is 23:30 of yesterday, so
    // 23:45 of yesterday still counts as "new".
    const QDateTime bounds[] = {
        local.addSecs(-3600),
        today.startOfDay(),
        today.addDays(1 - today.dayOfWeek()).startOfDay(), // the week starts on Monday
        QDate(today.year(), today.month(), 1).startOfDay(),
    };
    // The order must match bounds, as the index of a limit is also the index of its group; the
    // last key has no limit and takes what is left.
    const char *const keys[] = {"new", "today", "this_7_days", "this_month", "earlier"};
    constexpr int earlier = 4;

    QList<CustomNotificationGroup> groups;
    for (const char *key : keys)
        groups.append({Lang::get(QString::fromLatin1(key)), {}});

    for (const CustomNotification &n : notifications) {
        // Stays in force for a missing or invalid date and for one not later than any limit. The
        // comparison is strict, so a date exactly on a limit falls through to the next test.
        int g = earlier;
        if (n.date && n.date->isValid()) {
            for (int b = 0; b < earlier; ++b) {
                if (*n.date > bounds[b]) {
                    g = b;
                    break;
                }
            }
        }
        QList<CustomNotification> &items = groups[g].items;
        // Duplicates are looked for within the chosen group only: the first of an id is kept, but
        // the same id with a date in another group appears there too.
        const bool held = std::any_of(items.cbegin(), items.cend(),
                                      [&](const CustomNotification &o) { return o.id == n.id; });
        if (!held)
            items.append(n);
    }
    // Done after the loop, because removing a group earlier would shift the indexes used above.
    groups.removeIf([](const CustomNotificationGroup &group) { return group.items.isEmpty(); });
    return groups;
}

void DataProvider::setNotifications(const QList<CustomNotification> &notifications)
{
    // Groups are fixed at the time of this call and do not move on as time passes. Both fields are
    // set before notify(), so slots see the list and its groups in step.
    m_notificationGroups = groupByAge(notifications, Clock::now());
    m_notifications = notifications;
    notify(Part::Notifications);
}

// ---- catalogue ----

QCoro::Task<MyResult> DataProvider::reqProducts(QString masterId, QString branchId)
{
    Lifetime::Awaited<Result<QList<Product>>> reply =
        co_await Lifetime::awaitFor(this, Master::requestProductList(masterId, branchId));
    // As in reqAppBanners(), a provider destroyed during the wait is left untouched, and a failure
    // keeps the old products.
    if (!reply.alive)
        co_return Utils::envelopeOf(reply.value);
    if (reply.value)
        m_products = reply.value.value();
    notify(Part::Products);
    co_return Utils::envelopeOf(reply.value);
}

// Replaces the first product with the same id in its place, keeping the list order; a product not
// in the list is ignored without a signal.
void DataProvider::setProduct(const Product &product)
{
    for (Product &p : m_products) {
        if (p.id == product.id) {
            p = product;
            notify(Part::Products);
            return;
        }
    }
}

void DataProvider::sortProducts(const std::function<bool(const Product &, const Product &)> &less)
{
    // The stable sort keeps products that compare equal in their present order, so sorting by one
    // key and then another combines both. The predicate must be a strict weak ordering.
    std::stable_sort(m_products.begin(), m_products.end(), less);
}

void DataProvider::clearProducts()
{
    m_products.clear();
    notify(Part::Products);
}

// ---- QML lists ----

QVariantList DataProvider::appBannersList() const { return toVariantList(m_appBanners); }
QVariantList DataProvider::helpsList() const { return toVariantList(m_helps); }
QVariantList DataProvider::notificationGroupsList() const { return toVariantList(m_notificationGroups); }
