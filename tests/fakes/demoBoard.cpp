#include "demoBoard.h"

#include "clock.h"
#include "demoOrders.h"
#include "fakeMainService.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <optional>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

constexpr int underPayment = 4;
constexpr int vip = 4;

// A table-service order still open: minutes ago, table and amount.
struct OpenTable
{
    int minutesAgo;
    int table;
    double amount;
};

const OpenTable openTables[] = {{12, 3, 48500}, {27, 8, 126000}, {64, 11, 35900}};

struct PaymentType
{
    int type;
    const char *name;
    double base;
};

const PaymentType paymentTypes[] = {
    {1, "Бэлэн мөнгө", 286000}, {2, "Карт", 1254500}, {3, "QPay", 842300}, {4, "Хэтэвч", 96000},
    {5, "Бэлгийн карт", 45000},
};

struct SoldProduct
{
    const char *id;
    const char *category;
    const char *name;
    int base;
};

const SoldProduct soldProducts[] = {
    {"P-BUUZ", "Монгол хоол", "Бууз", 64},         {"P-KHUUSHUUR", "Монгол хоол", "Хуушуур", 48},
    {"P-TSUIVAN", "Монгол хоол", "Цуйван", 37},    {"P-SET", "Монгол хоол", "Өдрийн сет", 29},
    {"P-CHICKEN", "Европ хоол", "Тахианы шарсан мах", 18}, {"P-STEAK", "Европ хоол", "Үхрийн стейк", 9},
    {"P-BANSH", "", "Банштай шөл", 22},            {"P-GURIL", "", "Гурилтай шөл", 17},
    {"P-MILKTEA", "Халуун ундаа", "Сүүтэй цай", 71}, {"P-CAPPUCCINO", "Халуун ундаа", "Капучино", 26},
    {"P-COLA", "Хүйтэн ундаа", "Кока-Кола", 43},   {"P-WATER", "Хүйтэн ундаа", "Рашаан ус", 31},
};

// The day asked, none when the query does not read.
std::optional<QDate> dayOf(const RecordedRequest &r)
{
    const QDate day = QDate::fromString(r.queryValue(s("date")), Qt::ISODate);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// A figure of the day that stays the same at every ask: 60 % to 140 % of the base.
double dayShare(const QDate &day, int salt, double base)
{
    const qint64 seed = day.toJulianDay() * 31 + salt * 17;
    return base * (60 + double(seed % 81)) / 100;
}
} // namespace

namespace DemoBoard {
void install(FakeMainService &service)
{
    QJsonArray &orders = service.collection(s("memberSales"));
    const QDateTime now = Clock::now();
    int no = 2101;
    for (const OpenTable &t : openTables) {
        QJsonObject order = DemoOrders::demoOrder(QStringLiteral("S%1").arg(no), no, underPayment, vip, s("B1"));
        order.insert(s("date"), now.addSecs(-t.minutesAgo * 60).toString(Qt::ISODateWithMs));
        order.insert(s("saleDeviceType"), 0);
        order.insert(s("tableNo"), QString::number(t.table));
        order.insert(s("pricePay"), t.amount);
        order.insert(s("pricePaid"), 0.0);
        orders.append(order);
        ++no;
    }

    service.on("GET", s("branch/member/sale/payments"), [](const RecordedRequest &r) {
        const std::optional<QDate> day = dayOf(r);
        if (!day)
            return FakeReply::failure(s("Огноо буруу байна."));
        QJsonArray rows;
        if (*day <= Clock::now().date()) {
            for (const PaymentType &p : paymentTypes) {
                if ((day->toJulianDay() + p.type) % 7 == 0)
                    continue; // not used that day
                rows.append(QJsonObject{{s("paymentType"), p.type},
                                        {s("name"), s(p.name)},
                                        {s("price"), std::round(dayShare(*day, p.type, p.base) / 100) * 100}});
            }
        }
        return FakeReply::envelope(rows);
    });

    service.on("GET", s("branch/member/sale/products"), [](const RecordedRequest &r) {
        const std::optional<QDate> day = dayOf(r);
        if (!day)
            return FakeReply::failure(s("Огноо буруу байна."));
        QJsonArray rows;
        if (*day <= Clock::now().date()) {
            int salt = 0;
            for (const SoldProduct &p : soldProducts) {
                ++salt;
                const double qty = std::round(dayShare(*day, salt, p.base));
                if (qty <= 0)
                    continue;
                QJsonObject row{{s("productId"), s(p.id)}, {s("name"), s(p.name)}, {s("qty"), qty}};
                if (*p.category)
                    row.insert(s("categoryName"), s(p.category));
                rows.append(row);
            }
        }
        return FakeReply::envelope(rows);
    });
}
} // namespace DemoBoard
