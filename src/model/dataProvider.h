#pragma once

// Lives in the model area, not core: it holds the records, and core may not depend on them.

#include "appBanner.h"
#include "customNotification.h"
#include "help.h"
#include "master.h"
#include "masterPublic.h"
#include "member.h"
#include "memberSaleItem.h"
#include "myResult.h"
#include "product.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// Notifications of one age, for the notifications tab.
struct CustomNotificationGroup
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<CustomNotification> items MEMBER items)

public:
    // The group's name in the current language.
    QString title;
    QList<CustomNotification> items;

    bool operator==(const CustomNotificationGroup &) const = default;
};

// What many screens share: the signed-in member and his restaurants, the catalogue list of the
// product screens, the public restaurant list, the home banners, the support topics, the
// notifications and the cart.
//
// Every operation that changes something emits changed() once at its end; screens bind to the
// properties, whose common NOTIFY is changed(). Everything runs on the user-interface thread.
// Operations naming a restaurant, branch or product that the state does not hold change nothing
// and do not notify.
class DataProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Member member READ member NOTIFY changed)
    Q_PROPERTY(QVariantList masters READ mastersList NOTIFY changed)
    Q_PROPERTY(Master defaultMaster READ defaultMaster NOTIFY changed)
    Q_PROPERTY(bool isMyMaster READ isMyMaster NOTIFY changed)
    Q_PROPERTY(QVariantList appBanners READ appBannersList NOTIFY changed)
    Q_PROPERTY(int bannerIndex READ bannerIndex WRITE setBannerIndex NOTIFY changed)
    Q_PROPERTY(QVariantList helps READ helpsList NOTIFY changed)
    Q_PROPERTY(QVariantList products READ productsList NOTIFY changed)
    Q_PROPERTY(QVariantList publicMasters READ publicMastersList NOTIFY changed)
    Q_PROPERTY(QVariantList notifications READ notificationsList NOTIFY changed)
    Q_PROPERTY(QVariantList notificationGroups READ notificationGroupsList NOTIFY changed)
    Q_PROPERTY(QVariantList memberSaleItems READ memberSaleItemsList NOTIFY changed)

public:
    // No default constructor: QML would then make an instance of its own instead of calling
    // create().
    explicit DataProvider(QObject *parent);

    // The program's one instance, made on first use; it lives as long as the process. Making it
    // also lets the menu reader ask it whether the member owns restaurants (Menu::isMyMasterHook).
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
    // Appends the branch to the restaurant unless it already holds a branch with its id.
    void addMasterBranch(const QString &masterId, const Branch &branch);
    void setMasterBranches(const QString &masterId, const QList<Branch> &branches);
    // The restaurant's branch with the given branch's id takes its name (only the name).
    void setMasterBranch(const QString &masterId, const Branch &branch);
    // Removes every branch with the id from the restaurant.
    void deleteMasterBranch(const QString &masterId, const QString &branchId);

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
    // each notification in the first group whose bound its date lies strictly after; one without
    // a date is "earlier". An id already in its group is not added again. Only groups that
    // received something are given; the titles are translations of the keys above.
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

    // ---- ordering state: the cart, and (added with the ordering screens) the branch menu, the
    // current order, the cart operations, reqMenu, reqCreateMemberSale and clear ----
    const QList<MemberSaleItem> &memberSaleItems() const { return m_memberSaleItems; }

signals:
    // Something changed; every property's NOTIFY.
    void changed();

protected:
    void notify() { emit changed(); }

private:
    Master *findMaster(const QString &masterId);

    QVariantList mastersList() const;
    QVariantList appBannersList() const;
    QVariantList helpsList() const;
    QVariantList productsList() const;
    QVariantList publicMastersList() const;
    QVariantList notificationsList() const;
    QVariantList notificationGroupsList() const;
    QVariantList memberSaleItemsList() const;

    Member m_member;
    QList<MemberSaleItem> m_memberSaleItems;
    QList<AppBanner> m_appBanners;
    QList<Help> m_helps;
    QList<Master> m_masters;
    QList<Product> m_products;
    QList<MasterPublic> m_publicMasters;
    QList<CustomNotification> m_notifications;
    QList<CustomNotificationGroup> m_notificationGroups;
    int m_bannerIndex = 0;
};
