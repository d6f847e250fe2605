/*
 * Holds the fixed contents of five pick-one sheets and runs them as coroutines that end in a row
 * index. One table, built on first use, supplies the frame and rows offered to QML as well as the
 * row count that limits the reply. Opening a sheet passes its kind and marked row to the overlay
 * bridge, waits for a text answer and turns it into an index or nothing. Separate converters map
 * an index to an order status or type and back, with 0 meaning no filter.
 */
#include "filterSheets.h"

#include "lang.h"
#include "overlayBridge.h"
#include "sheetMetrics.h"

namespace {
const QString sheetAddress = QStringLiteral("qrc:/Vurn/Ui/qml/FilterSheet.qml");

QStringList keysOf(std::initializer_list<const char *> keys)
{
    QStringList out;
    for (const char *key : keys)
        out.append(QString::fromLatin1(key));
    return out;
}

// Fields not set here keep the defaults of Frame, so the table below states only what differs.
FilterSheets::Frame makeFrame(const char *name, QStringList keys)
{
    FilterSheets::Frame frame;
    frame.name = QString::fromLatin1(name);
    frame.keys = std::move(keys);
    return frame;
}

QVariantMap sheetProperties(FilterSheets::Kind kind, int current)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("kind"), static_cast<int>(kind));
    properties.insert(QStringLiteral("current"), current);
    return properties;
}
} // namespace

const FilterSheets::Frame &FilterSheets::frame(Kind kind)
{
    // Entries must stand in the order of Kind, because the enum value is the list position: sale
    // is 3 and finds the fourth entry. The list is built once and never changed, so returned
    // references stay valid.
    static const QList<Frame> frames = [] {
        QList<Frame> list;
        // A key's position is the answer its row gives, so reordering keys changes what an index
        // means: "paid" is row 5, which orderStatusOf reads as status index 5.
        list.append(makeFrame("orderStatusFilterSheet",
                             keysOf({"all_status", "pending", "cancelled", "returned", "under_payment", "paid",
                                     "ready", "completed"})));
        list.append(makeFrame("orderTypeFilterSheet",
                             keysOf({"all_type", "business", "delivery", "pickup", "vip_service"})));
        Frame product = makeFrame("productFilterSheet", keysOf({"date", "alphabet"}));
        product.showTitle = true;
        product.title = QStringLiteral("Эрэмблэх");
        product.top = 70;
        list.append(product);
        Frame sale = makeFrame("saleFilterSheet", keysOf({"demand_is_high", "low_sales", "high_returns"}));
        sale.icons = QStringList{QStringLiteral("qrc:/icons/trending-up.svg"),
                                 QStringLiteral("qrc:/icons/trending-down.svg"),
                                 QStringLiteral("qrc:/icons/back-square.svg")};
        sale.compact = true;
        sale.fullWidth = false;
        list.append(sale);
        list.append(makeFrame("dateFilterSheet",
                             keysOf({"all_day", "today", "yesterday", "this_7_days", "prev_7_days", "this_month",
                                     "prev_month", "this_year", "prev_year"})));
        return list;
    }();
    return frames.at(static_cast<int>(kind));
}

QVariantMap FilterSheets::sheet(int kind)
{
    const auto k = enumFromIndex<Kind>(kind);
    // A number outside Kind falls back to the order status frame, whereas rows() gives an empty
    // list for it.
    const Frame &s = frame(k.value_or(Kind::orderStatus));
    QVariantMap out;
    out.insert(QStringLiteral("name"), s.name);
    out.insert(QStringLiteral("showTitle"), s.showTitle);
    out.insert(QStringLiteral("title"), s.title);
    out.insert(QStringLiteral("rowHeight"), s.rowHeight);
    out.insert(QStringLiteral("top"), s.top);
    out.insert(QStringLiteral("bottom"), s.bottom);
    out.insert(QStringLiteral("cap"), s.cap);
    out.insert(QStringLiteral("fullWidth"), s.fullWidth);
    out.insert(QStringLiteral("compact"), s.compact);
    return out;
}

QVariantList FilterSheets::rows(int kind, int current)
{
    const auto k = enumFromIndex<Kind>(kind);
    if (!k)
        return {};
    const Frame &s = frame(*k);
    QVariantList out;
    for (int i = 0; i < s.keys.size(); ++i) {
        QVariantMap row;
        row.insert(QStringLiteral("title"), Lang::get(s.keys.at(i)));
        // value() yields an empty string past the end, so sheets without icons need no check.
        row.insert(QStringLiteral("icon"), s.icons.value(i));
        row.insert(QStringLiteral("active"), i == current);
        out.append(row);
    }
    return out;
}

double FilterSheets::rowWidth(int kind, double windowWidth)
{
    const auto k = enumFromIndex<Kind>(kind);
    if (k && frame(*k).compact)
        return 0;
    // A window 1000 wide gives 600 and one 500 wide gives 406; exactly 600 still takes the second
    // branch and gives 506.
    return windowWidth > SheetMetrics::screenMaxWidth ? SheetMetrics::screenMaxWidth : windowWidth - 94;
}

std::optional<int> FilterSheets::answerIndex(const QString &answer, int rowCount)
{
    // An empty or non-numeric text leaves ok false, which keeps a dismissal apart from row 0. With
    // 8 rows "7" passes and "8" does not.
    bool ok = false;
    const int index = answer.toInt(&ok);
    if (!ok || index < 0 || index >= rowCount)
        return std::nullopt;
    return index;
}

std::optional<OrderStatus> FilterSheets::orderStatusOf(int index)
{
    if (index == 0)
        return std::nullopt;
    return enumFromIndex<OrderStatus>(index);
}

int FilterSheets::indexOfOrderStatus(std::optional<OrderStatus> status)
{
    return status ? enumIndex(*status) : 0;
}

std::optional<OrderType> FilterSheets::orderTypeOf(int index)
{
    if (index == 0)
        return std::nullopt;
    return enumFromIndex<OrderType>(index);
}

int FilterSheets::indexOfOrderType(std::optional<OrderType> type)
{
    return type ? enumIndex(*type) : 0;
}

QCoro::Task<std::optional<int>> filterModal(FilterSheets::Kind kind, int current)
{
    const QVariantMap properties = sheetProperties(kind, current);
    // Comes from the same table as rows(), so the limit matches the rows offered.
    const int rowCount = static_cast<int>(FilterSheets::frame(kind).keys.size());
    const QString answer = co_await OverlayBridge::instance()->ask(sheetAddress, properties, true);
    const std::optional<int> index = FilterSheets::answerIndex(answer, rowCount);
    co_return index;
}

QCoro::Task<std::optional<int>> orderStatusFilterModal(int index)
{
    // Hands on the task of filterModal as it is, so no co_await is needed here.
    return filterModal(FilterSheets::Kind::orderStatus, index);
}

QCoro::Task<std::optional<int>> orderTypeFilterModal(int index)
{
    return filterModal(FilterSheets::Kind::orderType, index);
}

QCoro::Task<std::optional<int>> productFilterModal(int index)
{
    return filterModal(FilterSheets::Kind::productSort, index);
}

QCoro::Task<std::optional<int>> saleFilterModal(int index)
{
    return filterModal(FilterSheets::Kind::sale, index);
}

QCoro::Task<std::optional<int>> dateFilterModal(int position)
{
    return filterModal(FilterSheets::Kind::date, position);
}
