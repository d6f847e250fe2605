#pragma once

#include "branch.h"
#include "cartTile.h"
#include "gadgetListModel.h"
#include "pickUpTime.h"
#include "viewModel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One pickup slot as the sheet's slot row shows it.
struct CartSlot
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    // The hour without a leading zero, ":", the minutes in two digits ("9:00", "13:40").
    QString text;
    bool selected = false;

    bool operator==(const CartSlot &) const = default;
};

// The size and layout rules of the cart sheet, from the window and the order type in effect.
namespace CartSheetRules {
// The footer reserve, the row allowance and the pickup allowance of the height rule.
constexpr double footerReserve = 64;
constexpr double rowAllowance = 96;
constexpr double pickupAllowance = 116;
// The widest band of rows before the sides are inset.
constexpr double bandWidth = 600;
// The most of the window's height a sheet grown to its rows takes: the screen under it still
// shows above it.
constexpr double mostWindowShare = 0.9;

// 76 for table service; otherwise 80 when the content width (the window's, at most 600) is at
// least 500, else 60.
double headerHeight(bool vip, double windowWidth);
// The height the sheet asks for: 96 per cart line + header + 16 + 64 + the pickup allowance (0
// for table service), at most 0.6 of the safe height.
double requestedHeight(int itemCount, bool vip, double windowWidth, double safeHeight);
// The height it gets: the toolkit never lets such a sheet rise above 9/16 of the window.
double sheetHeight(int itemCount, bool vip, double windowWidth, double safeHeight, double windowHeight);
// The height once its rows are laid out: that height, grown to what the header, the rows and
// the footer need (`needed`) so that no row hides under the total, but at most 0.9 of the
// window's height (the rows scroll beyond).
double fittedHeight(double sheetHeight, double needed, double windowHeight);
// Each side of the rows and of the footer on a window wider than 600: (width - 600) / 2 / 1.2.
double sideInset(double windowWidth);
// The footer's text scale: 1 outside kiosk mode; in kiosk mode 2.5 on a portrait window wider
// than 1200, else 1.5.
double footerScale(AppMode mode, double windowWidth, double windowHeight);
// A slot's text.
QString slotText(const QTime &time);
} // namespace CartSheetRules

// The cart sheet's state and every decision of it: the rows of the cart's products, the pickup
// slots, the total, and the pay button's two roads (table service sends the cart to the service
// and closes the sheet with "back"; every other order opens the payment screen, after a kiosk
// customer entered a pager number where the branch asks for one). The sheet creates it with the
// loaded branch and the number of cart lines at opening; it follows the shared cart and asks to
// close when the cart holds no product any more.
class CartSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant branch READ branchValue WRITE setBranchValue NOTIFY branchChanged)
    Q_PROPERTY(int itemCount MEMBER m_itemCount NOTIFY itemCountChanged)
    Q_PROPERTY(GadgetListModel *rows READ rows CONSTANT)
    Q_PROPERTY(GadgetListModel *pickupSlots READ slotModel CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY cartChanged)
    Q_PROPERTY(QString total READ total NOTIFY cartChanged)
    Q_PROPERTY(QColor colour READ colour NOTIFY cartChanged)
    Q_PROPERTY(bool vip READ vip CONSTANT)
    Q_PROPERTY(QString payTitle READ payTitle CONSTANT)
    Q_PROPERTY(bool showsPickupRow READ showsPickupRow NOTIFY branchChanged)

public:
    explicit CartSheetModel(QObject *parent = nullptr);

    // The answer the sheet closes with after a table-service order was sent.
    static inline const QString backAnswer = QStringLiteral("back");

    const Branch &branch() const { return m_branch; }
    void setBranch(const Branch &branch);
    QVariant branchValue() const { return QVariant::fromValue(m_branch); }
    void setBranchValue(const QVariant &value);

    GadgetListModel *rows() const { return m_rows; }
    GadgetListModel *slotModel() const { return m_slots; }
    // The products of the cart (quantity above 0), in menu order.
    QList<Product> products() const;
    bool empty() const { return m_empty; }
    // The menu's total with "₮".
    QString total() const;
    QColor colour() const;
    // The order type in effect is vip (table service); fixed when the sheet opens.
    bool vip() const { return m_vip; }
    QString payTitle() const;
    // The slot row stands above the first product: a pickup order outside kiosk mode, on a
    // branch that takes pickup orders.
    bool showsPickupRow() const;

    Q_INVOKABLE double headerHeight(double windowWidth) const { return CartSheetRules::headerHeight(m_vip, windowWidth); }
    Q_INVOKABLE double sheetHeight(double windowWidth, double windowHeight) const
    {
        return CartSheetRules::sheetHeight(m_itemCount, m_vip, windowWidth, windowHeight, windowHeight);
    }
    // The height grown to what the header, the rows and the footer need, as the sheet lays them
    // out (see CartSheetRules::fittedHeight).
    Q_INVOKABLE double fittedHeight(double windowWidth, double windowHeight, double needed) const
    {
        return CartSheetRules::fittedHeight(sheetHeight(windowWidth, windowHeight), needed, windowHeight);
    }
    Q_INVOKABLE static double sideInset(double windowWidth) { return CartSheetRules::sideInset(windowWidth); }
    Q_INVOKABLE static double footerScale(double windowWidth, double windowHeight);
    Q_INVOKABLE static double rowScale(double windowWidth, double windowHeight);

    // The row's controls, by product id; an id the menu does not hold changes nothing.
    Q_INVOKABLE void add(const QString &productId);
    Q_INVOKABLE void remove(const QString &productId);
    Q_INVOKABLE void toggleTakeAway(const QString &productId);
    // The delete question; on "yes" every cart line of the product goes.
    Q_INVOKABLE void askRemove(const QString &productId);
    QCoro::Task<bool> confirmRemove(QString productId);

    // A tap on a slot: it becomes the selected one; a slot less than 14 minutes ahead makes the
    // slots anew from now (the first new one becomes the arrival time), a later one becomes the
    // arrival time.
    Q_INVOKABLE void chooseSlot(int index);

    // The pay button. Table service: the cart goes to the service (added to the existing order,
    // or as a new one) and, when it was accepted, closeRequested("back"). Otherwise the payment
    // screen opens, on a kiosk whose branch numbers by pager only after a number was entered.
    // Gives the answer the sheet closes with, none when it stays open.
    Q_INVOKABLE void pay();
    QCoro::Task<std::optional<QString>> onTap();

signals:
    void branchChanged();
    void itemCountChanged();
    void cartChanged();
    // The sheet closes with the answer ("" for none).
    void closeRequested(const QString &answer);

private:
    void refresh();
    void refreshSlots();
    std::optional<Product> productOf(const QString &productId) const;
    QCoro::Task<std::optional<QString>> sendTableService();
    QCoro::Task<bool> askPagerNumber();
    void pushPaymentWidget();

    Branch m_branch;
    int m_itemCount = 0;
    bool m_vip = false;
    bool m_empty = false;
    GadgetListModel *m_rows;
    GadgetListModel *m_slots;
};
