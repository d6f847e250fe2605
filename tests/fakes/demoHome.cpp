/*
 * Puts banners, public restaurants and one extra branch into the fake service's collections and
 * registers the handlers that serve the banners and their pictures. The banner list is read from
 * the store at each request, so a later setBanners call shows in the next answer, while the
 * pictures are made once during install. Restaurants and the branch are added to what the store
 * already holds, so the data they extend must be there first.
 */
#include "demoHome.h"

#include "fakeMainService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A portrait picture: a coloured field with a large word.
QByteArray bannerPicture(const QString &word, const char *colour)
{
    // Both values go in through one arg call, so a percent sign in the word is not taken for a
    // placeholder. The word is inserted as it is and must hold no XML markup characters.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400" viewBox="0 0 600 400">)"
                          R"(<rect width="600" height="400" fill="%1"/>)"
                          R"(<circle cx="480" cy="80" r="140" fill="#ffffff" fill-opacity="0.15"/>)"
                          R"(<text x="40" y="250" font-family="sans-serif" font-size="72" font-weight="700" fill="#ffffff">%2</text>)"
                          R"(</svg>)")
        .arg(QString::fromLatin1(colour), word)
        .toUtf8();
}

struct BannerSeed
{
    const char *title;
    const char *note;
    const char *colour;
};

const BannerSeed bannerSeeds[] = {
    {"Өглөөний цай", "07:00-11:00 цагт бүх кофе 20% хямд.", "#E8505B"},
    {"Шинэ бургер", "", "#14B1AB"},
    {"Гэр бүлийн багц", "Дөрвөн хүний хоол нэг үнээр.", "#F9A826"},
};

QJsonObject bannerItem(const char *title, const char *subTitle, double price, double discounted, const QString &img)
{
    return {{s("title"), s(title)}, {s("subTitle"), s(subTitle)}, {s("price"), price},
            {s("discountedPrice"), discounted}, {s("imgUrl"), img}};
}

// The number alone decides the content: n % 4 picks the hours and odd or even picks the hint. PM04
// gets 09:00 to 22:00, PM05 gets round the clock.
QJsonObject publicMaster(int n)
{
    // Hours of every kind: a day, round the clock, across midnight.
    static const char *hours[][2] = {{"09:00:00", "22:00:00"}, {"00:00:00", "00:00:00"}, {"18:00:00", "02:00:00"},
                                     {"07:30:00", "16:00:00"}};
    const auto &h = hours[n % 4];
    // Padding to two digits keeps the ids and names in numeric order when they are sorted as text.
    return {{s("id"), QStringLiteral("PM%1").arg(n, 2, 10, QLatin1Char('0'))},
            {s("name"), QStringLiteral("Ресторан %1").arg(n, 2, 10, QLatin1Char('0'))},
            {s("hint"), n % 2 ? s("Монгол хоол") : s("Кофе, бялуу")},
            {s("logoUrl"), QString()},
            {s("openHour"), s(h[0])},
            {s("closeHour"), s(h[1])}};
}
} // namespace

namespace DemoHome {

// Replaces the whole banner list. A count above 3 stops at the three seeds, and zero or less
// leaves an empty list.
void setBanners(FakeMainService &service, int count)
{
    // The picture path is appended without a slash of its own, so the base address has to end with
    // one.
    const QString base = service.baseUrl();
    QJsonArray banners;
    for (int i = 0; i < count && i < 3; ++i) {
        const BannerSeed &seed = bannerSeeds[i];
        const QString img = base + QStringLiteral("demo/banners/%1.svg").arg(i + 1);
        banners.append(QJsonObject{{s("title"), s(seed.title)},
                                   {s("note"), s(seed.note)},
                                   {s("imgUrl"), img},
                                   {s("items"), QJsonArray{bannerItem("Латте", "Том аяга", 9000, 7200, img),
                                                           bannerItem("Круассан", "", 6000, 0, QString())}}});
    }
    service.collection(s("banners")) = banners;
}

void install(FakeMainService &service)
{
    FakeMainService *svc = &service;
    setBanners(service, 3);
    service.on("GET", s("banners"), [svc](const RecordedRequest &) {
        return FakeReply::envelope(svc->collection(s("banners")));
    });
    int n = 0;
    for (const BannerSeed &seed : bannerSeeds) {
        // The picture shows the title's first word: "Шинэ бургер" gives "Шинэ". The bytes are
        // captured by value because the handler runs long after this loop has ended.
        const QByteArray svg = bannerPicture(s(seed.title).section(QLatin1Char(' '), 0, 0), seed.colour);
        // Numbers start at 1 to match the addresses setBanners writes. All three pictures are
        // served even when fewer banners are listed.
        service.on("GET", QStringLiteral("demo/banners/%1.svg").arg(++n),
                   [svg](const RecordedRequest &) { return FakeReply::raw(200, svg, "image/svg+xml"); });
    }

    QJsonArray &masters = service.collection(s("mastersPublic"));
    // Counts on from what the list already holds: with three restaurants present the first added
    // is PM04 and the last PM45. A second install finds 45 and adds none.
    for (int i = int(masters.size()) + 1; i <= publicMasterCount; ++i)
        masters.append(publicMaster(i));

    // "M2" takes pickup orders in one branch.
    QJsonArray &branches = service.collection(s("branches"));
    // A branch with this id already in the store ends the function, so a repeated install makes no
    // duplicate. Any step added after this loop would be skipped in that case.
    for (const QJsonValue &b : std::as_const(branches))
        if (b.toObject().value(s("id")).toString() == singleBranchId)
            return;
    // Copying the first branch carries over the fields not set below, so the new one has the same
    // shape. The copy is independent, so the original keeps its own values.
    QJsonObject branch = branches.isEmpty() ? QJsonObject() : branches.first().toObject();
    branch.insert(s("id"), singleBranchId);
    branch.insert(s("code"), singleBranchId);
    branch.insert(s("name"), s("Кофе шоп төв"));
    branch.insert(s("masterId"), s("M2"));
    branch.insert(s("masterName"), s("Кофе шоп"));
    branch.insert(s("floors"), QJsonArray{});
    branches.append(branch);
}

} // namespace DemoHome
