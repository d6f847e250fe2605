#pragma once

// Lives in the model area, not core: it holds the records, and core may not depend on them.

#include "appBanner.h"
#include "customNotification.h"
#include "gadgetListModel.h"
#include "help.h"
#include "master.h"
#include "masterPublic.h"
#include "member.h"
#include "memberSale.h"
#include "memberSaleItem.h"
#include "menu.h"
#include "myResult.h"
#include "product.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// Notifications of one age, for the notifications tab.
struct CustomNotificationGroup
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    // A list QML reads (a QList of records is not one).
    Q_PROPERTY(QVariantList items READ itemsList)

public:
    QVariantList itemsList() const { return toVariantList(items); }
    // The group's name in the current language.
    QString title;
    QList<CustomNotification> items;

    bool operator==(const CustomNotificationGroup &) const = default;
};

// What many screens share: the signed-in member and his restaurants, the catalogue list of the
// product screens, the public restaurant list, the home banners, the support topics, the
// notifications and the cart.
//
// Each property has its own change signal, emitted once at the end of an operation that changed
// it; changed() follows, once per operation, for code that follows the whole state. The lists
// that grow are list models (GadgetListModel: one role per record field, rows changed one by
// one); the small fixed lists are lists of records. Everything runs on the user-interface
// thread. Operations naming a restaurant, branch or product that the state does not hold change
// nothing and do not notify.
class DataProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Member member READ member NOTIFY memberChanged)
    Q_PROPERTY(GadgetListModel *masters READ masterModel CONSTANT)
    Q_PROPERTY(Master defaultMaster READ defaultMaster NOTIFY mastersChanged)
    Q_PROPERTY(bool isMyMaster READ isMyMaster NOTIFY isMyMasterChanged)
    Q_PROPERTY(QVariantList appBanners READ appBannersList NOTIFY appBannersChanged)
    Q_PROPERTY(int bannerIndex READ bannerIndex WRITE setBannerIndex NOTIFY bannerIndexChanged)
    Q_PROPERTY(QVariantList helps READ helpsList NOTIFY helpsChanged)
    Q_PROPERTY(GadgetListModel *products READ productModel CONSTANT)
    Q_PROPERTY(GadgetListModel *publicMasters READ publicMasterModel CONSTANT)
    Q_PROPERTY(GadgetListModel *notifications READ notificationModel CONSTANT)
    Q_PROPERTY(QVariantList notificationGroups READ notificationGroupsList NOTIFY notificationsChanged)
    Q_PROPERTY(GadgetListModel *memberSaleItems READ memberSaleItemModel CONSTANT)
    Q_PROPERTY(Menu menu READ menu NOTIFY menuChanged)
    Q_PROPERTY(bool hasMemberSale READ hasMemberSale NOTIFY memberSaleChanged)
    Q_PROPERTY(MemberSale memberSale READ memberSaleValue NOTIFY memberSaleChanged)

public:
    // No default constructor: QML would then make an instance of its own instead of calling
    // create().
    explicit DataProvider(QObject *parent);

    // The program's one instance, made on first use; it lives as long as the process. Its menu
    // load lets the menu reader ask it whether the member owns restaurants.
    static DataProvider *instance();
    // QML takes the program's instance.
    static DataProvider *create(QQmlEngine *, QJSEngine *) { return instance(); }

    // ---- member ----
    const Member &member() const { return m_member; }
    void setMember(const Member &member);
    // Back to the empty member.
    void removeMember();

    // ---- restaurants ----
    const QList<Master> &masters() const { return m_masters; }
    void setMasters(const QList<Master> &masters);
    // The first restaurant flagged as default; when none is, the first one gets the flag (this
    // does not notify) and is returned. Without restaurants a new, unstored Master.
    Master defaultMaster();
    // The member owns restaurants and the list holds some. Settles defaultMaster first.
    bool isMyMaster();
    // Flags the restaurant with the id as the default one and clears every other flag.
    void setMasterIsDefault(const QString &masterId);
    void setMasterLogoUrl(const QString &masterId, const QString &logoUrl);
    // Changes the held restaurant with the id in place without telling the listeners (a screen
    // that changes a field it shows redraws itself); false when no restaurant has the id.
    bool changeMaster(const QString &masterId, const std::function<void(Master &)> &change);
    // Appends the branch to the restaurant unless it already holds a branch with its id.
    void addMasterBranch(const QString &masterId, const Branch &branch);
    void setMasterBranches(const QString &masterId, const QList<Branch> &branches);
    // The restaurant's branch with the given branch's id takes its name (only the name).
    void setMasterBranch(const QString &masterId, const Branch &branch);
    // Removes every branch with the id from the restaurant.
    void deleteMasterBranch(const QString &masterId, const QString &branchId);
    // Removes every restaurant with the id. When none is left, lastMasterDeleted() is emitted
    // (the root enters the home shell anew) before the listeners are told.
    QCoro::Task<> deleteMaster(QString masterId);

signals:
    // News for the application root, which the records cannot reach:
    // the last restaurant went away (the root enters the home shell anew);
    void lastMasterDeleted();
    // an order was cleared by MemberSale::clear (the root leaves the payment hub);
    void orderCleared();
    // the sign-out asks for the kiosk mode (the root changes the installation's mode);
    void appModeChangeRequested(Enums::AppMode mode);
    // the member's sign-in is being forgotten (Member::remove): areas with a sign-in of their own
    // (the inventory's token pair) forget it too.
    void signedOut();

public:

    // ---- public restaurants ----
    const QList<MasterPublic> &publicMasters() const { return m_publicMasters; }
    void setPublicMasters(const QList<MasterPublic> &publicMasters);

    // ---- banners ----
    const QList<AppBanner> &appBanners() const { return m_appBanners; }
    // GET "banners": on success the banners become the reply's list. A reply that succeeds with
    // data that does not read keeps the banners and comes back failed with the reason. Notifies
    // in every case; returns the envelope.
    QCoro::Task<MyResult> reqAppBanners();
    int bannerIndex() const { return m_bannerIndex; }
    void setBannerIndex(int index);

    // ---- support topics ----
    const QList<Help> &helps() const { return m_helps; }
    void setHelps(const QList<Help> &helps);

    // ---- notifications ----
    const QList<CustomNotification> &notifications() const { return m_notifications; }
    const QList<CustomNotificationGroup> &notificationGroups() const { return m_notificationGroups; }
    // Keeps the list as given and its groups by age (see groupByAge), at Clock::now().
    void setNotifications(const QList<CustomNotification> &notifications);
    // The groups "new" (after one hour ago), "today" (after today 00:00), "this_7_days" (after
    // this week's Monday 00:00), "this_month" (after the 1st 00:00) and "earlier", in this order,
    // each notification in the first group whose bound its date lies strictly after (a day whose
    // midnight summer time skips starts at its first moment); one without a date is "earlier".
    // An id already in its group is not added again. Only groups that received something are
    // given; the titles are translations of the keys above.
    static QList<CustomNotificationGroup> groupByAge(const QList<CustomNotification> &notifications,
                                                     const QDateTime &now);

    // ---- catalogue ----
    const QList<Product> &products() const { return m_products; }
    // GET "products?masterId=&branchId=": on success the products become the reply's list; a
    // reply whose data does not read keeps them and comes back failed. Notifies in every case;
    // returns the envelope.
    QCoro::Task<MyResult> reqProducts(QString masterId, QString branchId);
    // Replaces the product with the given product's id.
    void setProduct(const Product &product);
    // Reorders the shared products in place without telling anyone: the product list sorts the
    // list it shows at every rebuild, and the other screens read it in that order.
    void sortProducts(const std::function<bool(const Product &, const Product &)> &less);
    // Empties the shared products (the product list before it reloads) and notifies.
    void clearProducts();

    // ---- member picture ----
    // The member's picture address changes; the member is stored again (Member::set), then the
    // listeners are told.
    Q_INVOKABLE void setMemberImageUrl(const QString &address);

    // ---- ordering state: the branch menu, the current order and its cart ----
    // The cart: one line per product. From the first cart operation on, the current order's
    // lines are the cart's lines, until initSale, setMemberSale or reqCreateMemberSale.
    const QList<MemberSaleItem> &memberSaleItems() const { return m_memberSaleItems; }
    const Menu &menu() const { return m_menu; }
    // The current order; none after a create whose reply had no order.
    const std::optional<MemberSale> &memberSale() const { return m_memberSale; }
    bool hasMemberSale() const { return m_memberSale.has_value(); }

    // GET the branch menu for ordering (role 0). The menu is emptied at once; on success it
    // becomes the reply's menu, and the group of Utils::state().selectedGroupId() is selected again when
    // the new menu has it, else the first group. The containers are recounted and the listeners
    // told in every case; a reply whose menu does not read keeps the empty menu and comes back
    // failed with the reason.
    QCoro::Task<MyResult> reqMenu(QString branchId);
    // The menu's selection; an unknown id changes nothing, does not notify and gives false.
    Q_INVOKABLE bool setMenuGroupItemSelected(const QString &groupId);
    Q_INVOKABLE bool setMenuCategoryItemSelected(const QString &categoryId);
    // The price of the first container with the id; 0 when there is none. Does not notify.
    Q_INVOKABLE double getPackagePrice(const QString &packageId) const;
    // Toggles the take-away flag of the menu's first product with the id and recounts the
    // containers; an unknown id changes nothing.
    Q_INVOKABLE void changeToTake(const QString &productId);

    // A new order (the defaults of a new MemberSale) and an empty cart.
    Q_INVOKABLE void initSale();
    void setMemberSale(const std::optional<MemberSale> &sale);
    // Makes a new order first when there is none.
    Q_INVOKABLE void setMemberSaleId(const QString &id);
    // The current order's number becomes 0 (its status stays).
    Q_INVOKABLE void setMemberSaleCancelled();
    // POST "member/sale/create"; on success the current order becomes the reply's order (none
    // when the reply has no data; a reply whose order does not read keeps the order and comes
    // back failed). Notifies in every case; returns the envelope.
    QCoro::Task<MyResult> reqCreateMemberSale(MemberSale sale);

    // The cart operations. The product's line is the first line with its id. Each then makes
    // the order's lines the cart's, recounts the containers and notifies. A product that has no
    // line and no group (it cannot be made a line) changes nothing.
    // One more of the product, or a new line of 1.
    Q_INVOKABLE void addMemberSaleItem(const Product &product);
    // The line's quantity becomes qty, or a new line as addMemberSaleItem.
    Q_INVOKABLE void addMemberSaleItemQty(const Product &product, double qty);
    // One less while the quantity is above 0; a line at 0 stays in the cart.
    Q_INVOKABLE void removeMemberSaleItem(const Product &product);
    // Every line of the product.
    Q_INVOKABLE void removeAllMemberSaleItem(const Product &product);

    // Every field back to its first value and Utils::state().orderTableNo() to ""; the list models empty,
    // but no property signal is emitted (the sign-out calls it, and the screens that follow
    // rebuild).
    void clear();

    // The list models QML reads.
    GadgetListModel *masterModel() const { return m_masterModel; }
    GadgetListModel *productModel() const { return m_productModel; }
    GadgetListModel *publicMasterModel() const { return m_publicMasterModel; }
    GadgetListModel *notificationModel() const { return m_notificationModel; }
    GadgetListModel *memberSaleItemModel() const { return m_memberSaleItemModel; }

    // The parts of the state, for notify().
    enum class Part {
        Member = 0x1,
        Masters = 0x2,
        PublicMasters = 0x4,
        AppBanners = 0x8,
        BannerIndex = 0x10,
        Helps = 0x20,
        Products = 0x40,
        Notifications = 0x80,
        Menu = 0x100,
        MemberSale = 0x200,
        MemberSaleItems = 0x400,
    };
    Q_DECLARE_FLAGS(Parts, Part)

signals:
    void memberChanged();
    void mastersChanged();
    // The member or the restaurants changed, so isMyMaster may read differently.
    void isMyMasterChanged();
    void publicMastersChanged();
    void appBannersChanged();
    void bannerIndexChanged();
    void helpsChanged();
    void productsChanged();
    void notificationsChanged();
    void menuChanged();
    void memberSaleChanged();
    void memberSaleItemsChanged();
    // Once per operation that changed something, after the parts' own signals.
    void changed();

protected:
    // Brings the list models up to date with the parts that changed, emits their signals, then
    // changed().
    void notify(Parts parts);

private:
    Master *findMaster(const QString &masterId);

    QVariantList appBannersList() const;
    QVariantList helpsList() const;
    QVariantList notificationGroupsList() const;
    MemberSale memberSaleValue() const { return m_memberSale.value_or(MemberSale()); }
    // After a cart operation: the order's lines, the containers, the listeners.
    void cartChanged();
    // Changes the product's cart line, or appends its sale line when it has none; then
    // cartChanged().
    void changeOrAppendLine(const Product &product, const std::function<void(MemberSaleItem &)> &change);

    Member m_member;
    Menu m_menu;
    std::optional<MemberSale> m_memberSale = MemberSale();
    QList<MemberSaleItem> m_memberSaleItems;
    QList<AppBanner> m_appBanners;
    QList<Help> m_helps;
    QList<Master> m_masters;
    QList<Product> m_products;
    QList<MasterPublic> m_publicMasters;
    QList<CustomNotification> m_notifications;
    QList<CustomNotificationGroup> m_notificationGroups;
    int m_bannerIndex = 0;
    GadgetListModel *m_masterModel;
    GadgetListModel *m_productModel;
    GadgetListModel *m_publicMasterModel;
    GadgetListModel *m_notificationModel;
    GadgetListModel *m_memberSaleItemModel;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataProvider::Parts)
