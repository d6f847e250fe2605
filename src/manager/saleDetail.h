#pragma once

#include "memberSale.h"
#include "viewModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The item grid of an order's detail: 120 column units with 8-pixel gaps both ways. A window
// whose width less its side insets is W holds (W - 32) ~/ 100 tiles a row (at least one); a tile
// spans 120 ~/ n units across and the whole part of 1.2 times that down.
namespace SaleDetailGrid {
inline constexpr int units = 120;
inline constexpr double gap = 8;
int perRow(double safeWidth);
int spanAcross(int perRow);
int spanDown(int perRow);
// A tile's size in pixels in a grid this wide: a unit is (width + gap) / 120 and a span of k
// units is k units less one gap.
QSizeF tileSize(double gridWidth, int perRow);
} // namespace SaleDetailGrid

// One tile of the item grid (MemberSaleDetailItem): the "add" tile (no line) or a line.
struct SaleLineTile
{
    bool add = false;
    // The plus icon and "add" in the centre: the "add" tile, and a line whose quantity is 0.
    bool plusCentre = false;
    // A tap returns (part of) the line.
    bool returnable = false;
    QString qtyText;
    QString name;
    // The unit discounted price in thousands: "12к".
    QString priceBadge;
    QString statusText;
    QColor statusColor;
    QString imageUrl;

    static SaleLineTile of(const std::optional<MemberSaleItem> &line);
    // The bottom badge's colour by the line's status (ARGB): pending 0xA300384D, under payment
    // 0xDDD10606, ready 0xFFF4841A, every other 0xFF00394D.
    static QColor statusColorOf(OrderStatus status);
    QVariantMap toMap() const;
};

// What the detail shows of an order, worked out from the order and the mode alone.
namespace SaleDetailView {
// A table-service order that is not paid, ready or completed: it can still be paid and grow.
bool isOpenVip(const MemberSale &sale);
// The grid's entries: none (the "add" tile) first for an open table-service order, then the
// order's lines in their order.
QList<std::optional<MemberSaleItem>> items(const MemberSale &sale);
// The lines of items() whose quantity is below 0 (the returned lines), in order.
QList<MemberSaleItem> returnItems(const MemberSale &sale);
bool showPayButton(const MemberSale &sale);
// The order has no e-receipt result at all.
bool ebarimtAgain(const MemberSale &sale);
// The "order_info" rows: {key (the title's translation key), value, accent (orange), maxLines,
// longPress (the number row)}.
QVariantList orderRows(const MemberSale &sale);
// One row per payment: {title, subtitle, value, refund (amount below 0)}.
QVariantList paymentRows(const MemberSale &sale);
// One row per e-receipt result: {title, subtitle, value, success}.
QVariantList ebarimtRows(const MemberSale &sale);
// The e-receipt dialog's text: lottery and registered amount.
QString ebarimtText(const MemberSalePosApi &result);
// The web map search of a point: the setting's address, "maps/search/", "?api=1&query=",
// the latitude, "," and the longitude.
QUrl mapSearchUrl(double latitude, double longitude);
} // namespace SaleDetailView

// The detail of one order (ManagerMemberSaleDetail), opened with the order's id alone: loads the
// order and shows its data, payments, e-receipts and lines; prints its receipt, pays and adds
// lines to a table-service order, changes its table number, issues its e-receipt again and
// returns lines. Pages it opens over itself (the payment screen, the menu) are asked for with
// pushRequested; the page hands their answer back to pageClosed.
class SaleDetailModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString saleId READ saleId WRITE setSaleId NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showPay READ showPay NOTIFY changed)
    Q_PROPERTY(bool showPrint READ showPrint NOTIFY changed)
    Q_PROPERTY(bool showTakeAgain READ showTakeAgain NOTIFY changed)
    Q_PROPERTY(QVariantList orderRows READ orderRows NOTIFY changed)
    Q_PROPERTY(bool showMap READ showMap NOTIFY changed)
    Q_PROPERTY(double latitude READ latitude NOTIFY changed)
    Q_PROPERTY(double longitude READ longitude NOTIFY changed)
    // The credit under the map (AppSettings::mapAttribution).
    Q_PROPERTY(QString mapAttribution READ mapAttribution CONSTANT)
    Q_PROPERTY(QVariantList paymentRows READ paymentRows NOTIFY changed)
    Q_PROPERTY(QVariantList ebarimtRows READ ebarimtRows NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // The spinner of the pull: a reload, or a call of pay or of the e-receipt issue, is under way.
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)

public:
    // What a pushed page was opened for.
    static inline const QString payPage = QStringLiteral("pay");
    static inline const QString menuPage = QStringLiteral("menu");

    explicit SaleDetailModel(QObject *parent = nullptr);

    QString saleId() const { return m_id; }
    void setSaleId(const QString &id);
    const MemberSale &sale() const { return m_sale; }
    // Shows an order as a reply would (tests and the page's first frame).
    void setSale(const MemberSale &sale);

    QString subtitle() const;
    bool showPay() const { return SaleDetailView::showPayButton(m_sale); }
    bool showPrint() const;
    bool showTakeAgain() const { return SaleDetailView::ebarimtAgain(m_sale); }
    QVariantList orderRows() const { return SaleDetailView::orderRows(m_sale); }
    bool showMap() const;
    double latitude() const { return m_sale.latitude.value_or(0); }
    double longitude() const { return m_sale.longitude.value_or(0); }
    QString mapAttribution() const;
    QVariantList paymentRows() const { return SaleDetailView::paymentRows(m_sale); }
    QVariantList ebarimtRows() const { return SaleDetailView::ebarimtRows(m_sale); }
    QVariantList tiles() const;
    bool refreshing() const { return busy(); }

    // The grid for the window's safe width and the grid's own width: {perRow, across, down,
    // width, height}.
    Q_INVOKABLE QVariantMap grid(double safeWidth, double gridWidth) const;

    // The first load after the first frame, with the spinner.
    Q_INVOKABLE void start();
    // Reloads the order: a reply holding this order replaces the shown one; a failure keeps it
    // and tells nothing. A reload asked for while one runs is sent when it ends, and only the
    // newest reply is shown.
    Q_INVOKABLE void refresh();
    // The same, done once the newest reload was applied: whether it showed this order.
    QCoro::Task<bool> refreshTask();

    // The receipt on the printer of the device's current role, inside the loading overlay.
    Q_INVOKABLE void print();
    QCoro::Task<bool> printTask();
    // The payment screen for an open table-service order, with the order's own branch (loaded
    // first, in the overlay); true when it was asked for. A tap while one is under way does
    // nothing.
    Q_INVOKABLE void pay();
    QCoro::Task<bool> payTask();
    // A tile: the "add" tile adds lines, a returnable line is returned, any other does nothing.
    Q_INVOKABLE void tapTile(int index);
    QCoro::Task<bool> tapTileTask(int index);
    // The menu of the order's branch, adding to this order.
    QCoro::Task<bool> addLinesTask();
    // A long press on the number row: the question, then the table-number sheet; once the sheet
    // changed the number on the service, the order is read again.
    Q_INVOKABLE void changeTable();
    QCoro::Task<bool> changeTableTask();
    // A payment row: a refund opens the returned lines.
    Q_INVOKABLE void tapPayment(int index);
    QCoro::Task<bool> tapPaymentTask(int index);
    // The e-receipt issued again: whom it is for (a dismissed sheet stops here), the update,
    // the issue, the reload and the new receipt's dialog. A tap while one is under way does
    // nothing.
    Q_INVOKABLE void takeAgain();
    QCoro::Task<bool> takeAgainTask();
    // An e-receipt row: a successful one shows its own QR code and lottery.
    Q_INVOKABLE void tapEbarimt(int index);
    QCoro::Task<bool> tapEbarimtTask(int index);
    // The delivery point in the web map search, in the system's browser.
    Q_INVOKABLE void openMap();
    QCoro::Task<bool> openMapTask();
    // A page pushed for `purpose` closed with its answer.
    Q_INVOKABLE void pageClosed(const QString &purpose, const QString &answer);

    // The e-receipt dialog of one result; done when it closed.
    static QCoro::Task<> showEbarimt(MemberSalePosApi result);

signals:
    void changed();
    // The page pushes this page over itself and hands its closed(result) to pageClosed.
    void pushRequested(const QUrl &page, const QVariantMap &properties, const QString &purpose);

private:
    // Shows the reply of a reload of the order `id`; whether it showed it.
    bool applyReload(const QString &id, const MyResult &reply);
    QCoro::Task<bool> payFlow();
    QCoro::Task<bool> takeAgainFlow();
    // Runs the flow unless one guarded by the same flag is under way (then answers false); the
    // flag holds from the first step to the last.
    QCoro::Task<bool> oneAtATime(bool SaleDetailModel::*underWay, QCoro::Task<bool> (SaleDetailModel::*flow)());

    QString m_id;
    MemberSale m_sale;
    // Whether the newest reload showed this order (what refreshTask answers).
    bool m_reloadShown = false;
    // A payment, an e-receipt issue, is under way: a second tap must send nothing. busy cannot
    // tell this, since a reload holds it too and a tap during a reload still pays.
    bool m_paying = false;
    bool m_issuing = false;
};
