#pragma once

#include "gadgetListModel.h"
#include "menu.h"
#include "product.h"
#include "viewModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One product row of the branch menu: its name, picture, price as shown and whether it is sold.
struct AvailabilityRow
{
    Q_GADGET
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString priceText MEMBER priceText)
    Q_PROPERTY(bool isActive MEMBER isActive)

public:
    QString productId;
    QString name;
    QString imageUrl;
    QString priceText;
    bool isActive = false;

    bool operator==(const AvailabilityRow &) const = default;
};

// What a branch sells and at what price, on the branch's own menu (role 2): group chips, the
// selected group's category chips, one row per product of the selected group and category with
// its price and an on/off switch. A switch shows its new position at once; the changes of one
// product go to the service one at a time, and one the service refuses goes back to what the
// service holds and is told. A long press on a group opens or closes all its products.
class ManagerProductsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY branchIdChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool hasMenu READ hasMenu NOTIFY changed)
    Q_PROPERTY(QString groupColor READ groupColor NOTIFY changed)
    Q_PROPERTY(double groupRadius READ groupRadius NOTIFY changed)
    // {id, name, svgUrl, selected} per group; the same without the icon per category of the
    // selected group.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    // One row per listed product (AvailabilityRow's properties as roles); rows change in place.
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)

public:
    explicit ManagerProductsModel(QObject *parent = nullptr);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    // "products" in upper case.
    QString title() const;
    bool hasMenu() const { return m_menu.has_value(); }
    std::optional<Menu> menu() const { return m_menu; }
    QString groupColor() const;
    double groupRadius() const;
    QVariantList groups() const;
    QVariantList categories() const;
    GadgetListModel *rows() const { return m_rows; }
    QList<AvailabilityRow> rowList() const;
    bool refreshing() const { return busy(); }
    // The menu's product of the id, or none.
    std::optional<Product> product(const QString &id) const;

    // The price as the rows show it: "#,###.##" with "'" for "," and "₮".
    static QString priceText(double price);

    // GET "branch/menu?branchId=<id>&role=2" through the base's load (the newest wins); a
    // failure keeps what was shown.
    Q_INVOKABLE void refresh();
    // A group chip: that group alone selected (and remembered for the ordering menu).
    Q_INVOKABLE void chooseGroup(const QString &id);
    Q_INVOKABLE void chooseCategory(const QString &id);
    // A product row's switch: shown at once, sent after any change of that product still on its
    // way; a refusal puts back what the service holds and tells it.
    Q_INVOKABLE void setActive(const QString &productId, bool value);
    // Whether the product has a change on its way.
    bool sending(const QString &productId) const;
    // A long press on a group chip: the question "open"/"closed", then the group's change; its
    // products follow after a success, a refusal is told.
    Q_INVOKABLE void askGroup(const QString &groupId);
    QCoro::Task<bool> askGroupTask(QString groupId);

    // What the editor saved or switched, written into the list's record.
    void storeSaved(const QString &productId, double price, double refundAmount);
    void storeActive(const QString &productId, bool value);

signals:
    void changed();
    void branchIdChanged();
    // A product row was tapped: the screen opens its editor.
    void editorRequested(const QString &productId);

public:
    // A tap on a product row.
    Q_INVOKABLE void openEditor(const QString &productId);

private:
    Product *productRef(const QString &id);
    QCoro::Task<> sendActive(QString productId);
    void tell(const QString &message);

    // A product's switch: the value the service holds, the one wanted now, and whether a change
    // is on its way.
    struct Switch
    {
        bool held = false;
        bool wanted = false;
        bool inFlight = false;
    };

    QString m_branchId;
    std::optional<Menu> m_menu;
    QHash<QString, Switch> m_switches;
    GadgetListModel *m_rows;
};

// The editor of one product of the branch menu: its price, bonus sum and on/off switch. It works
// on its own copy of the list's record: typed values reach the list only when saved; a refused
// save puts the fields back to the list's values and the overlay tells why.
class ManagerProductDetailModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ManagerProductsModel *list READ list WRITE setList NOTIFY changed)
    Q_PROPERTY(QString productId READ productId WRITE setProductId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(QString bonusText READ bonusText NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)

public:
    explicit ManagerProductDetailModel(QObject *parent = nullptr);

    ManagerProductsModel *list() const { return m_list; }
    void setList(ManagerProductsModel *list);
    QString productId() const { return m_productId; }
    void setProductId(const QString &id);

    Product product() const { return m_product; }
    QString name() const { return m_product.name; }
    QString imageUrl() const { return m_product.imageUrlText(); }
    // A field's text for a number: "#,###.##", empty for 0.
    static QString fieldText(double value);
    QString priceText() const { return fieldText(m_product.price); }
    QString bonusText() const { return fieldText(m_product.refundAmount); }
    bool isActive() const { return m_product.isActive; }

    // An edit of the price or bonus field: the number read and kept, and the text the field shows.
    Q_INVOKABLE QString editPrice(const QString &typed);
    Q_INVOKABLE QString editBonus(const QString &typed);
    // The switch: it moves after the service took the change; a refusal is told. The editor is
    // busy while the change is on its way, and another change asked meanwhile is not sent.
    Q_INVOKABLE void setActive(bool value);
    QCoro::Task<bool> setActiveTask(bool value);
    // PUT "branch/menu/item/update?branchId=" with the copy's id, price and bonus, in the overlay.
    Q_INVOKABLE void save();
    QCoro::Task<bool> saveTask();

signals:
    void changed();

private:
    void load();

    QPointer<ManagerProductsModel> m_list;
    QString m_productId;
    QString m_branchId;
    Product m_product;
};
