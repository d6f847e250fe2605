#pragma once

#include "enums.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The sheets that pick one entry of a fixed list to filter or order a list screen: order status,
// order type, product order, sales list and period. They share one shape (FilterSheet.qml): a
// list of translated rows with a radio mark on the current entry; a tap answers the row's index.
class FilterSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    enum class Kind { orderStatus, orderType, productSort, sale, date };
    Q_ENUM(Kind)

    // The product list's order (productSort sheet).
    enum class ProductSort { date, alphabet };
    Q_ENUM(ProductSort)
    // The sales report's lists (sale sheet).
    enum class SaleList { highDemand, lowSales, highReturns };
    Q_ENUM(SaleList)
    // The periods of the date sheet; callers turn them into dates themselves.
    enum class DatePreset { allDay, today, yesterday, this7Days, prev7Days, thisMonth, prevMonth, thisYear, prevYear };
    Q_ENUM(DatePreset)

    // What makes one sheet: its rows (translation keys), header and frame.
    struct Frame
    {
        QString name;        // the sheet's object name
        QStringList keys;    // one translation key per row, index 0 first
        QStringList icons;   // a leading icon per row, or none
        bool showTitle = false;
        QString title;       // a fixed text
        double rowHeight = 60;
        double top = 20;
        double bottom = 0;
        double cap = 0.9;
        bool fullWidth = true;
        // Not draggable: the rows take their natural height under the drag handle.
        bool compact = false;
    };

    static const Frame &frame(Kind kind);

    // The sheet's frame for its QML: {name, showTitle, title, rowHeight, top, bottom, cap,
    // fullWidth, compact}.
    Q_INVOKABLE static QVariantMap sheet(int kind);
    // One row per choice: {title, icon, active}; active when its index is `current` (an index
    // outside the list marks none).
    Q_INVOKABLE static QVariantList rows(int kind, int current);
    // The width the rows lay themselves out for: 600 in a window wider than 600, else the
    // window less 94; the compact sheet's rows take the window's (0).
    Q_INVOKABLE static double rowWidth(int kind, double windowWidth);

    // A sheet's answer as a row index; none for a dismissal or anything outside the list.
    static std::optional<int> answerIndex(const QString &answer, int rowCount);

    // The status sheet's index 0 stands for every status, 1 … 7 for the statuses of the same
    // index; none for "all" and for an index outside the list.
    static std::optional<OrderStatus> orderStatusOf(int index);
    static int indexOfOrderStatus(std::optional<OrderStatus> status);
    // The type sheet's index 0 stands for every type, 1 … 4 for restaurant, delivery, pickup, vip.
    static std::optional<OrderType> orderTypeOf(int index);
    static int indexOfOrderType(std::optional<OrderType> type);
};

// Each opens its sheet with the current index marked and answers the index tapped (the current
// one too), or none when the sheet is dismissed.
QCoro::Task<std::optional<int>> filterModal(FilterSheets::Kind kind, int current);
QCoro::Task<std::optional<int>> orderStatusFilterModal(int index);
QCoro::Task<std::optional<int>> orderTypeFilterModal(int index);
QCoro::Task<std::optional<int>> productFilterModal(int index);
QCoro::Task<std::optional<int>> saleFilterModal(int index);
QCoro::Task<std::optional<int>> dateFilterModal(int position);
