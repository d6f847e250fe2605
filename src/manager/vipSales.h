#pragma once

#include "branch.h"
#include "memberSale.h"
#include "memberSalesPaging.h"
#include "salesPages.h"
#include "paging.h"
#include "viewModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The board's grid: how many tiles a row and how large, for a screen width and the safe-area
// insets at its sides. The widest a tile may be is the whole width below 600, half of it up to
// 1000 and a third above; tiles are 16 apart and a fifth as high as they are wide; the grid has 8
// around it.
struct BoardGrid
{
    int columns = 1;
    double tileWidth = 0;
    double tileHeight = 0;

    static constexpr double spacing = 16;
    static constexpr double margin = 8;
    static BoardGrid of(double screenWidth, double sideInsets = 0);
};

// The sheets the board opens; the program's own opens the kit's, tests install a scripted one.
class BoardPrompts
{
public:
    virtual ~BoardPrompts() = default;

    // The table number dialog over the branch's range, starting from the current order's table
    // number: true when it stored a number of the range as the current order's.
    virtual QCoro::Task<bool> tableNumberDialog(int startNo, int endNo);
    // The table-number sheet handing the typed number back: in its change-table form for one
    // order (save once edited), or in its return-only form; none when dismissed.
    virtual QCoro::Task<std::optional<QString>> tableNoSheet(QString tableNo, QString orderId, bool changeTable);

    // The installed implementation, or the program's own when none is installed.
    static BoardPrompts &instance();
    // Installs an implementation (not owned); null goes back to the program's own.
    static void install(BoardPrompts *prompts);
};

// The table-service board of a branch: its table-service orders (type vip) a page at a time,
// filtered by a date preset and an order status, the orders picked on it, and the actions of its
// main button: a new table-service order, moving one order to another table, joining several onto
// one. Reloads asked by the pull, the refresh button, the filters and the pager go through
// refresh() one at a time; the reloads after the detail, a move or a join run refreshTask().
class ManagerVipSalesModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    // One map per order of the last reply: {id, title, subtitle, trailing, borderColor,
    // selectable, position (1-based place in the selection, 0 when not picked)}.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QVariantMap paging READ pagingMap NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static constexpr int vipType = 4;

    explicit ManagerVipSalesModel(QObject *parent = nullptr);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    // "vip_sale" in upper case.
    QString title() const;
    QString dateLabel() const;
    QString statusLabel() const;
    int dateIndex() const { return m_date; }
    int statusIndex() const { return m_status; }
    int page() const { return m_pages.page; }

    QVariantList tiles() const;
    std::optional<MemberSalesPaging> lastReply() const { return m_pages.last; }
    std::optional<Branch> branch() const { return m_branch; }
    // The last reply's paging, or a fresh one: 1 item, page size 10, the state's page, 1 page.
    Paging pagingInForce() const;
    QVariantMap pagingMap() const;
    bool refreshing() const { return m_refreshing; }

    // The ids of the picked orders, in the order they were picked.
    QStringList selection() const;
    int selectedCount() const { return int(m_selection.size()); }
    // "new_sale" with nothing picked, "Ширээ шилжүүлэх" with one, "join_the_table" with more.
    QString buttonTitle() const;

    // An order that a tap may pick: under payment and of type vip.
    static bool selectable(const MemberSale &sale);
    // The tile's title: "Цаг: HH:mm" (pickup) or "Ширээ: <table>", "  |  ", the amount to pay, "₮".
    static QString tileTitle(const MemberSale &sale);

    // The grid for a screen width, less the window's side insets: {columns, tileWidth, tileHeight}.
    Q_INVOKABLE QVariantMap grid(double screenWidth) const;
    // The room under the pager: what is left of the window's safe height under the app bar, the
    // chips, the pager, 76 a shown order and the button when that is above 0; otherwise the
    // bottom inset, or 8 without one.
    Q_INVOKABLE double spacerHeight() const;
    static double spacerHeight(double safeHeight, double bottomInset, qsizetype shown);

    // One refresh at a time: a start while one runs starts nothing.
    Q_INVOKABLE void refresh();
    // The orders, then the branch under the loading overlay (which empties the selection).
    QCoro::Task<> refreshTask();
    // The pager: a page number, -1 (previous) or -2 (next).
    Q_INVOKABLE void choosePage(int answer);
    Q_INVOKABLE void choosePageSize(const QString &text);
    // A filter chip (0 date, 1 status): its sheet, then the choice (back to page 1).
    Q_INVOKABLE void chooseFilter(int filter);
    QCoro::Task<bool> chooseFilterTask(int filter);

    // A tap on the order of the id: its detail when nothing is picked; then, when it may be
    // picked, it joins or leaves the selection.
    Q_INVOKABLE void tap(const QString &id);
    // A long press: adds an order a tap could pick at the end of the selection.
    Q_INVOKABLE void longPress(const QString &id);
    // The order's detail closed: the board reloads.
    Q_INVOKABLE void detailClosed();

    // The main button.
    Q_INVOKABLE void mainButton();
    // Nothing picked: the table number dialog, then the ordering screen (menuRequested). False
    // when nothing opened.
    QCoro::Task<bool> newSaleTask();
    // One order picked: its new table, POST "member/sale/tableChange". True when it moved.
    QCoro::Task<bool> moveTask();
    // Several picked: one table for all, POST "member/sale/combine". True when they joined.
    QCoro::Task<bool> joinTask();
    // The ordering screen closed with its answer: "refreshData" or "refresh" reload the board
    // (in kiosk mode the order type goes back to restaurant first); any other does nothing.
    Q_INVOKABLE void menuClosed(const QString &result);

signals:
    void changed();
    void refreshingChanged();
    void scrollToTop(int durationMs);
    // The screen pushes the order's detail and calls detailClosed when it leaves.
    void detailRequested(const QString &saleId);
    // The screen pushes the ordering screen for the branch and calls menuClosed when it leaves.
    void menuRequested(const QString &branchId);

private:
    const MemberSale *saleOf(const QString &id) const;
    bool isSelected(const QString &id) const;
    void setRefreshing(bool on);
    // The typed table number when it is a whole number of the branch's range; otherwise tells
    // why and gives none.
    QCoro::Task<std::optional<qint64>> checkedTableNo(std::optional<QString> typed);

    QString m_branchId;
    int m_date = 1;
    int m_status = 4;
    // Page size 10 until a page is read.
    SalesPages m_pages;
    std::optional<Branch> m_branch;
    QList<MemberSale> m_selection;
    bool m_refreshing = false;
};
