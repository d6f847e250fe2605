#pragma once

#include "gadgetListModel.h"
#include "managerHost.h"
#include "memberSale.h"
#include "memberSalesPaging.h"
#include "salesPages.h"
#include "paging.h"
#include "viewModel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// How one order of the sales history is drawn. Employees (manager and waiter modes) see where
// the order stands, its paid amount, status and time; a customer sees the restaurant, the
// branch, the time and the amount.
struct SaleTile
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QColor subtitleColor MEMBER subtitleColor)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString trailing MEMBER trailing)
    Q_PROPERTY(QString logoUrl MEMBER logoUrl)
    Q_PROPERTY(QString statusIcon MEMBER statusIcon)

public:
    QString id;
    QString title;
    QString subtitle;
    QColor subtitleColor;
    // Employees: none; customers: the time "yyyy.MM.dd HH:mm:ss".
    QString note;
    // Employees: the day number; customers: the amount with "₮".
    QString trailing;
    // Customers: the restaurant's logo and the status icon of its badge.
    QString logoUrl;
    QString statusIcon;

    bool operator==(const SaleTile &) const = default;
    // The tile of an order in employee presentation (`employee`) or customer presentation.
    static SaleTile of(const MemberSale &sale, bool employee);
    // The employee tile's label before the amount: "ТТ: <table>" for an order taken on a
    // device (saleDeviceType not 0), otherwise by type: "Цаг: <HH:mm>" (pickup), "Хүргэлт:
    // <table>" (delivery), "Ширээ: <table>" (others).
    static QString employeeLabel(const MemberSale &sale);
};

// The sales history: the orders the service holds for the signed-in member, a page at a time,
// filtered by a date preset, an order status and an order type. Every load goes through
// refresh() (the base's load: the newest choice wins); the screen starts it after its first
// frame. The orders shown are a list model whose rows change in place.
class ManagerMemberSalesModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool employee READ employee CONSTANT)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString typeLabel READ typeLabel NOTIFY changed)
    // One row per order of the last reply (SaleTile's properties as roles).
    Q_PROPERTY(GadgetListModel *tiles READ tiles CONSTANT)
    // The paging in force for the pager: {totalItems, pageSize, currentPage, totalPages}.
    Q_PROPERTY(QVariantMap paging READ pagingMap NOTIFY changed)
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)

public:
    using Filter = ManagerHost::Filter;

    explicit ManagerMemberSalesModel(QObject *parent = nullptr);

    // "sales" in upper case in manager mode, "purchases" in upper case in every other mode.
    QString title() const;
    bool employee() const;
    int page() const { return m_pages.page; }
    int pageSize() const { return m_pages.pageSize; }
    int dateIndex() const { return m_date; }
    int statusIndex() const { return m_status; }
    int typeIndex() const { return m_type; }
    QString dateLabel() const;
    QString statusLabel() const;
    QString typeLabel() const;
    GadgetListModel *tiles() const { return m_tiles; }
    QList<SaleTile> tileList() const;
    std::optional<MemberSalesPaging> lastReply() const { return m_pages.last; }
    // The last reply's paging, or one made of the state: 1 item, the state's page size and
    // page, 1 page.
    Paging pagingInForce() const;
    QVariantMap pagingMap() const;
    bool refreshing() const { return busy(); }

    // Loads the page in force with the filters; a failure changes nothing on the list. A load
    // asked while one runs runs once more after it, with the state as it then stands, and the
    // reply of the older one is dropped.
    Q_INVOKABLE void refresh();
    // The pager: a page number, -1 (previous) or -2 (next).
    Q_INVOKABLE void choosePage(int answer);
    // The pager's page-size choice.
    Q_INVOKABLE void choosePageSize(const QString &text);
    // A filter chip: its sheet, then the choice (back to page 1).
    Q_INVOKABLE void chooseFilter(int filter);
    QCoro::Task<bool> chooseFilterTask(Filter filter);
    // A tap on an order: its detail.
    Q_INVOKABLE void openSale(const QString &id);
    // The list is the current page again: after an order's detail, where the order may have
    // changed (a line returned, a payment), the page in force is loaded again.
    Q_INVOKABLE void becameCurrent();

signals:
    void changed();
    // The list goes to its top, taking this long (ease-out).
    void scrollToTop(int durationMs);

private:
    int m_date = 1;
    int m_status = 0;
    int m_type = 0;
    SalesPages m_pages{.pageSize = 20};
    GadgetListModel *m_tiles;
    // An order's detail was opened: the list reloads when it is current again.
    bool m_detailOpen = false;
};
