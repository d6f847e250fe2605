/*
 * Turns a fixed table of texts, ages and flags into the notification records of the fake service,
 * and serves the small SVG pictures that some of them show. Ages are counted back from one reading
 * of the clock, so the list looks equally fresh whenever it is installed. The finished list is
 * assigned over the "notifications" store, so it has to run after DemoOrders::installDemoData(),
 * which assigns its own list there. The pictures are registered under the same base address that
 * the records' picture fields are built from.
 */
#include "demoNotifications.h"

#include "clock.h"
#include "fakeMainService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The numbers travel in the record's "type" field, so they must stay as they are.
enum Type { none = 0, vat = 1, payment = 2, order = 3 };

struct Seed
{
    const char *name;
    const char *content;
    Type type;
    // The id of the order the notification is about, or empty when it is about none.
    const char *route;
    // How long ago it was sent; below 0: sent without a date.
    qint64 ageSeconds;
    bool isRead;
    // A picture of the service's (under demo/notifications/), or none.
    const char *picture;
};

constexpr qint64 minute = 60;
constexpr qint64 hour = 3600;
constexpr qint64 day = 86400;

// Runs from newest to oldest with the undated one last, the sequence the paging handler gives too.
// Ages are sums of the units above: 3 * hour + 20 * minute is 12000 seconds.
const Seed seeds[] = {
    {"Шинэ захиалга", "Ширээ #bold_5-аас шинэ захиалга #bold_S1005 ирлээ.", order, "S1005", 4 * minute, false, ""},
    {"Төлбөр", "#bold_S1003 захиалгад #money_10000 бэлнээр төлөгдлөө.", payment, "S1003", 12 * minute, false, ""},
    {"И-баримт", "#bold_S1002 захиалгын и-баримт үүслээ.", vat, "S1002", 40 * minute, false, "receipt"},
    {"Захиалга бэлэн", "#bold_S1008 захиалга бэлэн боллоо, хүлээлгэн өгнө үү.", order, "S1008", 2 * hour, false, ""},
    {"Төлбөр", "#bold_S1001 захиалгад #money_27000 картаар төлөгдлөө.", payment, "S1001", 3 * hour + 20 * minute, true, ""},
    {"И-баримт", "#bold_S1001 захиалгын и-баримт илгээгдлээ.", vat, "S1001", 3 * hour + 25 * minute, true, ""},
    {"Буцаалт", "#bold_S1007 захиалгын #money_27000 буцаагдлаа.", payment, "S1007", 5 * hour, false, ""},
    {"Цуцлалт", "#bold_S1006 захиалга цуцлагдлаа.", order, "S1006", day + 2 * hour, true, ""},
    {"Шинэ захиалга", "Ширээ #bold_4-өөс шинэ захиалга #bold_S1004 ирлээ.", order, "S1004", day + 5 * hour, true, ""},
    {"Өдрийн тайлан", "Өчигдрийн борлуулалт #money_1250000 боллоо.", none, "", day + 9 * hour, true, ""},
    {"Төлбөр", "#bold_S1008 захиалгад #money_27000 QPay-ээр төлөгдлөө.", payment, "S1008", 2 * day, true, ""},
    {"И-баримт", "#bold_S1008 захиалгын и-баримт үүслээ.", vat, "S1008", 2 * day + 10 * minute, true, ""},
    {"Шинэчлэл", "Програмын шинэ хувилбар #bold_1.3.20 гарлаа.", none, "", 3 * day, false, "update"},
    {"Захиалга", "#bold_S1002 захиалгыг хүлээж авлаа.", order, "S1002", 4 * day, true, ""},
    {"Төлбөр", "#bold_S1002 захиалгад #money_27000 төлөгдлөө.", payment, "S1002", 4 * day + 5 * minute, true, ""},
    {"И-баримт", "#bold_S1003 захиалгын и-баримт хүлээгдэж байна.", vat, "S1003", 6 * day, true, ""},
    {"Цэс", "Цэсэнд #bold_Цуйван нэмэгдлээ.", none, "", 8 * day, true, ""},
    {"Захиалга", "#bold_S1001 захиалга дууслаа.", order, "S1001", 10 * day, true, ""},
    {"Төлбөр", "#bold_S1004 захиалгын урьдчилгаа #money_5000 төлөгдлөө.", payment, "S1004", 12 * day, true, ""},
    {"И-баримт", "#bold_S1007 захиалгын и-баримт буцаагдлаа.", vat, "S1007", 15 * day, true, ""},
    {"Сарын тайлан", "Өнгөрсөн сарын борлуулалт #money_32400000 боллоо.", none, "", 20 * day, true, ""},
    {"Захиалга", "#bold_S1006 захиалга бүртгэгдлээ.", order, "S1006", 25 * day, true, ""},
    {"Төлбөр", "#bold_S1006 захиалгын төлбөр #money_27000 буцаагдлаа.", payment, "S1006", 33 * day, true, ""},
    {"И-баримт", "#bold_S1005 захиалгын и-баримт үүслээ.", vat, "S1005", 40 * day, true, ""},
    {"Тавтай морил", "Демо системд тавтай морил. Мэдэгдлүүд энд ирнэ.", none, "", 60 * day, true, ""},
    {"Системийн мэдэгдэл", "Үйлчилгээний нөхцөл шинэчлэгдлээ.", none, "", -1, true, ""},
};
// Ties the count in the header to the table: adding or removing a row without changing the count
// stops the build.
static_assert(std::size(seeds) == DemoNotifications::count);

// Both texts are filled in by one arg() call, so a percent sign in the first could not be taken
// for the second's place.
QByteArray picture(const char *colour, const char *letter)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
                          "<rect width=\"128\" height=\"128\" fill=\"%1\"/>"
                          "<text x=\"64\" y=\"84\" font-size=\"56\" font-family=\"sans-serif\" text-anchor=\"middle\" "
                          "fill=\"#FFFFFF\">%2</text></svg>")
        .arg(s(colour), s(letter))
        .toUtf8();
}

struct Picture
{
    const char *name;
    const char *colour;
    const char *letter;
};

// The names become the served file names. A seed's picture must be one of them, and "vat" and
// "none" must stay because the type icons are chosen from these two.
const Picture pictures[] = {
    {"receipt", "#2C7BE5", "И"},
    {"update", "#00394D", "V"},
    {"vat", "#2C7BE5", "₮"},
    {"none", "#00394D", "!"},
};
} // namespace

namespace DemoNotifications {

void install(FakeMainService &service)
{
    const QString base = service.baseUrl() + s("demo/notifications/");
    for (const Picture &p : pictures) {
        const QByteArray svg = picture(p.colour, p.letter);
        // The handler holds its own copy of the picture bytes, since the loop's variable is gone
        // by the time a request comes.
        service.on("GET", s("demo/notifications/%1.svg").arg(s(p.name)),
                   [svg](const RecordedRequest &) { return FakeReply::raw(200, svg, "image/svg+xml"); });
    }

    const QDateTime now = Clock::now();
    QJsonArray list;
    int n = 0;
    for (const Seed &seed : seeds) {
        // Ids are numbered from 1 and padded to two digits: NTF-01 to NTF-26. The picture test
        // reads the first character of the text, so "no picture" is an empty text and never a null
        // pointer. A seed with a picture also gets a type icon: "vat" for the receipt type, "none"
        // for the others.
        QJsonObject record{{s("id"), s("NTF-%1").arg(++n, 2, 10, QLatin1Char('0'))},
                           {s("name"), s(seed.name)},
                           {s("content"), s(seed.content)},
                           {s("isRead"), seed.isRead},
                           {s("route"), s(seed.route)},
                           {s("type"), int(seed.type)},
                           {s("imgUrl"), *seed.picture ? base + s(seed.picture) + s(".svg") : QString()},
                           {s("typeImgUrl"), *seed.picture ? base + (seed.type == vat ? s("vat") : s("none")) + s(".svg")
                                                           : QString()},
                           {s("allUser"), false},
                           {s("isSend"), true}};
        // An undated record has no "date" key at all. The paging handler reads that as an empty
        // text, which sorts below every date and puts the record last.
        if (seed.ageSeconds >= 0)
            record.insert(s("date"), now.addSecs(-seed.ageSeconds).toString(Qt::ISODateWithMs));
        list.append(record);
    }
    service.collection(s("notifications")) = list;
}

} // namespace DemoNotifications
