/*
 * Builds a fixed set of account data as JSON and plugs it into a fake service. Two constant
 * tables, the movements and the topics, are the only source: walletMovements() and helps() turn
 * them into arrays, and install() registers handlers that answer with those arrays. The pictures
 * are drawn while install() runs, whereas the JSON is built anew for each request. A picture's
 * name ties the two halves together, since helps() puts it in a link and install() registers the
 * route behind that link.
 */
#include "demoAccount.h"

#include "fakeMainService.h"

#include <QJsonObject>
#include <QJsonValue>

namespace DemoAccount {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The amount is stored without a sign and att carries the direction: 1 adds, -1 takes away. For M1
// that gives 12500 - 5000 + 2300 = 9800.
struct Movement { const char *id; const char *masterId; const char *masterName; double amount; int att; int type; const char *date; };
const Movement movements[] = {
    {"W-101", "M1", "Демо ресторан", 12500, 1, 0, "2026-11-02T12:14:05"},
    {"W-102", "M2", "Кофе шоп", 50000, 1, 1, "2026-11-05T09:41:30"},
    {"W-103", "M1", "Демо ресторан", 5000, -1, 3, "2026-11-09T19:02:44"},
    {"W-104", "M3", "Наран пицца ресторан", 3000.5, 1, 0, "2026-11-12T13:25:00"},
    {"W-105", "M2", "Кофе шоп", 18600, -1, 3, "2026-11-20T08:15:12"},
    {"W-106", "M1", "Демо ресторан", 2300, 1, 2, "2026-12-01T18:47:09"},
};

// An empty picture string means the step has none. It must not be a null pointer, because
// install() reads its first character.
struct Step { const char *note; const char *picture; };
struct Topic { const char *name; QList<Step> steps; bool noItems; };

const QList<Topic> &topics()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the callers' loops.
    static const QList<Topic> list{
        {"Захиалга хэрхэн өгөх вэ?",
         {{"Цэснээс хоолоо сонгоод сагсанд нэмнэ.", "order-1"},
          {"Сагсаа нээж тоо хэмжээг шалгана.", "order-2"},
          {"Төлбөрийн хэлбэрээ сонгоод захиалгаа баталгаажуулна.", ""}},
         false},
        {"Хэтэвчний үлдэгдэл",
         {{"Урамшуулал болон бэлгийн картын мөнгө ресторан бүрт тусдаа хуримтлагдана.", "wallet-1"},
          {"Тохиргоо цэсний Хэтэвч хэсгээс ресторан бүрийн үлдэгдлээ харна.", "wallet-2"}},
         false},
        {"Нууц үгээ сэргээх",
         {{"Нэвтрэх хэсгийн \"Нууц үг мартсан\" товчийг дарна.", "password-1"},
          {"Утсанд ирсэн 4 оронтой кодыг оруулаад шинэ нууц үгээ хоёр удаа бичнэ.", "password-2"}},
         false},
        {"Бусад асуулт", {}, true},
    };
    return list;
}

// A picture of a step: a coloured card with a large number.
QByteArray picture(int number, const char *colour)
{
    // Each arg() call fills the lowest marker left, in all its places: the colour must come first
    // for %1, then the number for %2. Swapped, the number would land in the fill attributes.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" viewBox=\"0 0 640 480\">"
                          "<rect width=\"640\" height=\"480\" rx=\"32\" fill=\"%1\"/>"
                          "<rect x=\"80\" y=\"60\" width=\"480\" height=\"360\" rx=\"24\" fill=\"#FFFFFF\" fill-opacity=\"0.9\"/>"
                          "<circle cx=\"320\" cy=\"200\" r=\"90\" fill=\"%1\" fill-opacity=\"0.25\"/>"
                          "<text x=\"320\" y=\"236\" font-size=\"110\" font-family=\"sans-serif\" font-weight=\"bold\" "
                          "text-anchor=\"middle\" fill=\"%1\">%2</text>"
                          "<rect x=\"160\" y=\"330\" width=\"320\" height=\"18\" rx=\"9\" fill=\"%1\" fill-opacity=\"0.4\"/>"
                          "<rect x=\"200\" y=\"362\" width=\"240\" height=\"14\" rx=\"7\" fill=\"%1\" fill-opacity=\"0.25\"/></svg>")
        .arg(QString::fromLatin1(colour))
        .arg(number)
        .toUtf8();
}

const char *colours[] = {"#F4841A", "#2C7BE5", "#1E9E4A", "#7360F2"};
} // namespace

QJsonArray walletMovements()
{
    QJsonArray out;
    for (const Movement &m : movements) {
        out.append(QJsonObject{{s("id"), s(m.id)},
                               {s("masterId"), s(m.masterId)},
                               {s("masterName"), s(m.masterName)},
                               {s("promoCode"), QJsonValue::Null},
                               {s("amount"), m.amount},
                               {s("att"), m.att},
                               {s("type"), m.type},
                               {s("date"), s(m.date)}});
    }
    return out;
}

QJsonArray helps(const QString &baseUrl)
{
    QJsonArray out;
    for (const Topic &topic : topics()) {
        QJsonObject help{{s("name"), s(topic.name)}};
        // A topic marked noItems sends null, not an empty array, so a client meets both shapes of
        // the field.
        if (topic.noItems) {
            help.insert(s("items"), QJsonValue::Null);
        } else {
            QJsonArray items;
            for (const Step &step : topic.steps) {
                const QString picture = s(step.picture);
                items.append(QJsonObject{
                    {s("note"), s(step.note)},
                    {s("imgUrl"), picture.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                    : QJsonValue(baseUrl + s("demo/helps/") + picture + s(".svg"))}});
            }
            help.insert(s("items"), items);
        }
        out.append(help);
    }
    return out;
}

void install(FakeMainService &service)
{
    service.on("GET", s("member/wallet/history"),
               [](const RecordedRequest &) { return FakeReply::envelope(walletMovements()); });
    // The base address is read when a request comes, not now. The handler holds a bare pointer, so
    // it must not run once the service is gone.
    FakeMainService *svc = &service;
    service.on("GET", s("helps"), [svc](const RecordedRequest &) { return FakeReply::envelope(helps(svc->baseUrl())); });
    int topicIndex = 0;
    for (const Topic &topic : topics()) {
        int number = 1;
        for (const Step &step : topic.steps) {
            if (*step.picture) {
                // The handler keeps its own copy of the bytes, as this local ends with the loop
                // pass.
                const QByteArray svg = picture(number, colours[topicIndex % 4]);
                service.on("GET", s("demo/helps/") + s(step.picture) + s(".svg"),
                           [svg](const RecordedRequest &) { return FakeReply::raw(200, svg, "image/svg+xml"); });
            }
            // Counts steps without a picture too, so the number on a card is the step's place in
            // its topic.
            ++number;
        }
        ++topicIndex;
    }
}

} // namespace DemoAccount
