#pragma once

#include "branch.h"
#include "gadgetListModel.h"
#include "memberSale.h"
#include "memberSalesPaging.h"
#include "salesPages.h"
#include "paging.h"
#include "loadingOverlay.h"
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

// How one order of the board is drawn: where it is served and its amount, its state and time,
// its day number, the colour of its state, whether a tap may pick it and its 1-based place in
// the selection (0 when not picked).
struct BoardTile
{
    Q_GADGET
    Q_PROPERTY(QString saleId MEMBER saleId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString trailing MEMBER trailing)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(bool selectable MEMBER selectable)
    Q_PROPERTY(int position MEMBER position)

public:
    QString saleId;
    QString title;
    QString subtitle;
    QString trailing;
    QColor borderColor;
    bool selectable = false;
    int position = 0;

    bool operator==(const BoardTile &) const = default;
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
// one. Every load (the first, the pull, the refresh button, the filters, the pager, the reloads
// after a move, a join or the order's detail) goes through refresh(), the base's load: the newest
// choice wins. The orders shown are a list model whose rows change in place.
class ManagerVipSalesModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    // One row per order of the last reply (BoardTile's properties as roles).
    Q_PROPERTY(GadgetListModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(QVariantMap paging READ pagingMap NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)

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

    GadgetListModel *tiles() const { return m_tiles; }
    QList<BoardTile> tileList() const;
    std::optional<MemberSalesPaging> lastReply() const { return m_pages.last; }
    std::optional<Branch> branch() const { return m_branch; }
    // The last reply's paging, or a fresh one: 1 item, page size 10, the state's page, 1 page.
    Paging pagingInForce() const;
    QVariantMap pagingMap() const;
    bool refreshing() const { return busy(); }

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

    // Loads the orders of the page and filters in force, then the branch under the loading
    // overlay (which empties the selection). Asked while a load runs, it loads once more after
    // it with the choice as it then stands.
    Q_INVOKABLE void refresh();
    // The pager: a page number, -1 (previous) or -2 (next).
    Q_INVOKABLE void choosePage(int answer);
    Q_INVOKABLE void choosePageSize(const QString &text);
    // A filter chip (0 date, 1 status): its sheet, then the choice (back to page 1).
    Q_INVOKABLE void chooseFilter(int filter);
    QCoro::Task<bool> chooseFilterTask(int filter);

    // A tap on the order of the id: its detail (Routes::managerMemberSaleDetail with "saleId")
    // when nothing is picked; then, when it may be picked, it joins or leaves the selection.
    Q_INVOKABLE void tap(const QString &id);
    // A long press: adds an order a tap could pick at the end of the selection.
    Q_INVOKABLE void longPress(const QString &id);
    // The board is the current page again: it reloads when it had opened an order's detail.
    Q_INVOKABLE void becameCurrent();

    // The main button.
    Q_INVOKABLE void mainButton();
    // Nothing picked: the table number dialog, then the ordering screen (menuRequested). False
    // when nothing opened.
    QCoro::Task<bool> newSaleTask();
    // One order picked: its new table, then POST "member/sale/tableChange" under the loading
    // overlay. True when it was sent; its success empties the selection and reloads.
    QCoro::Task<bool> moveTask();
    // Several picked: one table for all, then POST "member/sale/combine" under the loading
    // overlay. True when it was sent; its success reloads.
    QCoro::Task<bool> joinTask();
    // The ordering screen closed with its answer: "refreshData" or "refresh" reload the board
    // (in kiosk mode the order type goes back to restaurant first); any other does nothing.
    Q_INVOKABLE void menuClosed(const QString &result);

signals:
    void changed();
    void scrollToTop(int durationMs);
    // The screen pushes the ordering screen for the branch and calls menuClosed when it leaves.
    void menuRequested(const QString &branchId);

private:
    // What one load read: the page of orders (none when it failed, with the reason), then the
    // branch (none when the overlay told its failure, or with the reason it did not read).
    struct BoardReply
    {
        std::optional<MemberSalesPaging> page;
        QString ordersFailure;
        std::optional<Branch> branch;
        QString branchUnreadable;
    };
    static QCoro::Task<Result<BoardReply>> read(Paging paging, int date, int status, QString branchId);
    void apply(const BoardReply &reply);
    // The tiles follow the orders and the selection, row by row.
    void showTiles();
    // Sends a change under the loading overlay; its success empties the selection and reloads.
    void send(RequestCall call);

    const MemberSale *saleOf(const QString &id) const;
    bool isSelected(const QString &id) const;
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
    GadgetListModel *m_tiles;
    // An order's detail was opened: the board reloads when it is current again.
    bool m_detailOpen = false;
};
