/*
 * Plays the kitchen side of the main service out of one JSON array in the store, where an order is
 * simply the rows that share a memberSaleId. Both update handlers take the same path: change line
 * states in the array, let settleOrder work out the order's state and write it on its rows, then
 * push the paid list if there is a hub. Reading filters by that saleStatus, so a line change
 * without settleOrder would leave the order in its old list. Sounds and the live timer are set up
 * separately.
 */
#include "demoKitchen.h"

#include "demoMenu.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"

#include <QDataStream>
#include <QDateTime>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <cmath>

namespace DemoKitchen {
namespace {
const QString rowsKey = QStringLiteral("chefRows");

// What customers order: the demo menu's products, by their names there.
const QStringList &dishes()
{
    // Read from the menu once, at the first use, and then kept. The list must not be empty,
    // because orderRows takes an index modulo its size.
    static const QStringList names = DemoMenu::orderableNames();
    return names;
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Sets the order's own state from its lines.
void settleOrder(QJsonArray &rows, const QString &saleId)
{
    // Both flags start true and a line can only lower them, so one line behind holds the whole
    // order back: lines at 6 and 7 give 6, lines at 5 and 7 give 5. An id without rows leaves both
    // true, but then the second loop writes nothing.
    bool allReady = true;
    bool allCompleted = true;
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        if (row.value(s("memberSaleId")).toString() != saleId)
            continue;
        const int line = row.value(s("orderStatus")).toInt();
        allReady = allReady && line >= ready;
        allCompleted = allCompleted && line >= completed;
    }
    const int status = allCompleted ? completed : allReady ? ready : paid;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        if (row.value(s("memberSaleId")).toString() == saleId) {
            row.insert(s("saleStatus"), status);
            rows.replace(i, row);
        }
    }
}

void changed(FakeMainService &service, FakeHubServer *hubs)
{
    if (hubs)
        pushPaid(service, *hubs);
}
} // namespace

QJsonArray orderRows(int no, int lines, const QString &tableNo, int orderType, int status)
{
    QJsonArray rows;
    const QString date = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    for (int i = 0; i < lines; ++i) {
        // Apart from the date, everything follows from the arguments, so tests can predict it:
        // order 101 with two lines gets quantities 3 and 1 and line ids item-K101-1 and
        // item-K101-2.
        QJsonObject row{{s("no"), s("K%1").arg(no)},
                        {s("dayNo"), no},
                        {s("orderType"), orderType},
                        {s("deviceType"), no % 2},
                        {s("memberSaleId"), s("sale-K%1").arg(no)},
                        {s("memberId"), s("customer-%1").arg(no % 7)},
                        {s("date"), date},
                        {s("address"), orderType == 2 ? s("3-р хороо, 12-р байр") : QString()},
                        {s("name"), dishes().at((no + i) % dishes().size())},
                        {s("qty"), 1 + (no + i) % 3},
                        {s("orderStatus"), status},
                        {s("toTake"), orderType == 3 && i == 0},
                        {s("memberSaleItemId"), s("item-K%1-%2").arg(no).arg(i + 1)},
                        {s("imageUrl"), QJsonValue::Null},
                        {s("saleStatus"), status}};
        if (!tableNo.isEmpty())
            row.insert(s("tableNo"), tableNo);
        if (orderType == 3)
            row.insert(s("arrivalTime"), s("00:20:00"));
        rows.append(row);
    }
    return rows;
}

void addOrder(FakeMainService &service, const QJsonArray &rows, FakeHubServer *hubs)
{
    // The rows go in as given and are not settled here, so their saleStatus must already agree
    // with their lines, as it does from orderRows.
    QJsonArray &stored = service.collection(rowsKey);
    for (const QJsonValue &row : rows)
        stored.append(row);
    changed(service, hubs);
}

QJsonArray rowsIn(FakeMainService &service, int status)
{
    QJsonArray out;
    for (const QJsonValue &v : service.collection(rowsKey)) {
        if (v.toObject().value(s("saleStatus")).toInt() == status)
            out.append(v);
    }
    return out;
}

QString paidPayload(FakeMainService &service)
{
    // Base64 is plain ASCII, so Latin-1 loses nothing; Cyrillic texts travel inside it as UTF-8
    // JSON.
    return QString::fromLatin1(QJsonDocument(rowsIn(service, paid)).toJson(QJsonDocument::Compact).toBase64());
}

void pushPaid(FakeMainService &service, FakeHubServer &hubs)
{
    hubs.push(s("OnOrderChanged"), QJsonArray{paidPayload(service)}, s("chefHub"));
}

void install(FakeMainService &service, FakeHubServer *hubs)
{
    service.on("GET", s("chef/orders"), [&service](const RecordedRequest &r) {
        bool ok = false;
        const int status = r.queryValue(s("orderStatus")).toInt(&ok);
        if (!ok)
            return FakeReply::failure(s("orderStatus is missing"));
        return FakeReply::envelope(rowsIn(service, status));
    });
    service.on("POST", s("chef/item/update/status"), [&service, hubs](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        const QString itemId = body.value(s("memberSaleItemId")).toString();
        QJsonArray &rows = service.collection(rowsKey);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows.at(i).toObject();
            if (row.value(s("memberSaleItemId")).toString() != itemId)
                continue;
            // The state is stored as sent and may also go back: a line moved from 6 to 5 puts its
            // order on the paid list again through settleOrder.
            row.insert(s("orderStatus"), body.value(s("orderStatus")).toInt());
            rows.replace(i, row);
            settleOrder(rows, row.value(s("memberSaleId")).toString());
            changed(service, hubs);
            return FakeReply::envelope();
        }
        return FakeReply::failure(s("Захиалгын мөр олдсонгүй"));
    });
    service.on("POST", s("chef/menu/update/status"), [&service, hubs](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        const QString saleId = body.value(s("memberSaleId")).toString();
        QJsonArray &rows = service.collection(rowsKey);
        bool found = false;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows.at(i).toObject();
            if (row.value(s("memberSaleId")).toString() != saleId)
                continue;
            found = true;
            // The maximum keeps lines that are further on: 5 becomes 6, 7 stays 7. An order whose
            // lines were all at 7 therefore settles at completed again.
            row.insert(s("orderStatus"), std::max(row.value(s("orderStatus")).toInt(), int(ready)));
            rows.replace(i, row);
        }
        if (!found)
            return FakeReply::failure(s("Захиалга олдсонгүй"));
        settleOrder(rows, saleId);
        changed(service, hubs);
        return FakeReply::envelope();
    });
    service.on("GET", s("call/waiters"), [](const RecordedRequest &) { return FakeReply::envelope(); });
}

QByteArray soundFile(int pitchHz, int milliseconds)
{
    const quint32 rate = 8000;
    const quint32 samples = rate * quint32(milliseconds) / 1000;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian by default. The tags go
    // through writeRawData because it puts no length before the bytes.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // 36 is what remains of the 44-byte header after this field. A tone of 350 ms has 2800
    // samples, so 5600 data bytes, and 5636 is written here.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i) {
        // A soft start and end, so the tone does not click.
        const double edge = std::min({1.0, i / 200.0, (samples - i) / 200.0});
        // edge climbs from 0 to 1 over 200 samples (25 ms) and falls the same way at the end. The
        // peak of 6000 stays well inside the 16-bit range.
        out << qint16(6000 * edge * std::sin(2 * M_PI * pitchHz * i / rate));
    }
    return data;
}

void installSounds(FakeMainService &service)
{
    auto serve = [&service](const QString &path, const QByteArray &wav) {
        service.on("GET", path, [wav](const RecordedRequest &) { return FakeReply::raw(200, wav, "audio/x-wav"); });
    };
    serve(s("audios/others/newOrder.wav"), soundFile(880, 350));
    serve(s("audios/others/second-2.wav"), soundFile(660, 250));
    // Every number a demo order is called by (tables, pagers and day numbers), and the table
    // words of table service: one short tone each, its pitch after the number.
    for (int n = 0; n <= maxCalledNumber; ++n)
        serve(s("audios/numbers/%1.wav").arg(n), soundFile(300 + (n % 40) * 10, 300));
    for (int n = 0; n <= 30; ++n)
        serve(s("audios/numbers/table%1.wav").arg(n), soundFile(500 + n * 10, 300));
}

void startLiveKitchen(FakeMainService &service, FakeHubServer &hubs, int intervalMs, QObject *owner)
{
    // No hub is passed for the opening orders, so they are stored without a push and a kitchen
    // finds them with its GET.
    addOrder(service, orderRows(101, 2, s("5"), 1));
    addOrder(service, orderRows(102, 3, s("12"), 4));
    addOrder(service, orderRows(103, 1, QString(), 3));
    addOrder(service, orderRows(104, 2, s("Хүргэлт-7"), 2));
    addOrder(service, orderRows(95, 2, s("3"), 1, ready));
    addOrder(service, orderRows(90, 1, s("8"), 1, completed));
    auto *timer = new QTimer(owner);
    auto next = std::make_shared<int>(105);
    // owner is also the connection's context, so destroying it ends the ticks. service and hubs
    // are held by reference and must live at least as long as the timer runs.
    QObject::connect(timer, &QTimer::timeout, owner, [&service, &hubs, next] {
        const int no = (*next)++;
        // Day numbers stay within the numbers the demo has sounds for.
        if (*next > maxCalledNumber)
            *next = 105;
        // Order 105 gives 105 % 4 = 1, so a delivery of 2 lines for table 25; order 106 is a
        // pickup of 3 lines without a table.
        const int type = 1 + no % 4;
        addOrder(service, orderRows(no, 1 + no % 4, type == 3 ? QString() : QString::number(no % 40), type), &hubs);
    });
    timer->start(intervalMs);
}

} // namespace DemoKitchen
