/*
 * Brings up a sign-in server and a Drive on local ports, fills the Drive with pictures painted at
 * run time, and reports the settings that lead a program to the pair. The start order matters: the
 * Drive's token check asks the sign-in server, so that one is created first, and two file-wide
 * pointers record the pair once both listen. The settings are built from those pointers, so there
 * are none before a successful start. Painting and filling use no such state and work on any Drive
 * passed in.
 */
#include "demoDrive.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRandomGenerator>
#include <cmath>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// Guarded pointers: the objects belong to the owner given to start, and when it deletes them these
// turn null, so environment returns an empty list instead of reading freed memory.
QPointer<FakeDrive> runningDrive;
QPointer<FakeGoogleAuth> runningAuth;

// Leaves *port untouched when the variable is unset, so the caller's default stands. *error is
// written only on failure.
bool readPort(const char *name, quint16 *port, QString *error)
{
    if (!qEnvironmentVariableIsSet(name))
        return true;
    bool ok = false;
    // A variable that is set but blank fails to parse and is an error, not a default. The range
    // check comes before the cast because 70000 would otherwise wrap to 4464. Zero passes and lets
    // the system pick a port.
    const uint value = qEnvironmentVariable(name).trimmed().toUInt(&ok);
    if (!ok || value > 65535) {
        *error = s("%1 is not a port number (0 to 65535): \"%2\"").arg(s(name), qEnvironmentVariable(name));
        return false;
    }
    *port = quint16(value);
    return true;
}

struct Dish
{
    QColor table;
    QColor food;
    QColor side;
    QColor garnish;
};

// The row order is tied to the seeds used in fill: seed 0 paints the dumplings, seed 7 the
// chocolate. Moving a row changes which colours a named picture gets.
const Dish dishes[] = {
    {QColor(0x8D, 0x6E, 0x63), QColor(0xF5, 0xE6, 0xC8), QColor(0xC6, 0x8A, 0x4B), QColor(0x4C, 0xAF, 0x50)}, // dumplings
    {QColor(0x6D, 0x4C, 0x41), QColor(0xD8, 0x9B, 0x4A), QColor(0xB7, 0x4F, 0x2A), QColor(0x8B, 0xC3, 0x4A)}, // fried pastries
    {QColor(0xA1, 0x88, 0x7F), QColor(0xE0, 0xB0, 0x6A), QColor(0x79, 0x55, 0x48), QColor(0xFF, 0x70, 0x43)}, // noodles
    {QColor(0x5D, 0x40, 0x37), QColor(0x9C, 0xCC, 0x65), QColor(0xEF, 0x53, 0x50), QColor(0xFF, 0xEE, 0x58)}, // salad
    {QColor(0x79, 0x55, 0x48), QColor(0xF0, 0xE0, 0xC0), QColor(0xD7, 0xCC, 0xC8), QColor(0x8D, 0x6E, 0x63)}, // milk tea
    {QColor(0x4E, 0x34, 0x2E), QColor(0xFF, 0xA7, 0x26), QColor(0xFF, 0xCC, 0x80), QColor(0xE5, 0x39, 0x35)}, // juice
    {QColor(0x8D, 0x6E, 0x63), QColor(0xF8, 0xBB, 0xD0), QColor(0xFF, 0xF8, 0xE1), QColor(0xD3, 0x2F, 0x2F)}, // cake
    {QColor(0x6D, 0x4C, 0x41), QColor(0x6D, 0x4C, 0x41), QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0xD5, 0x4F)}, // chocolate
};
} // namespace

namespace DemoDrive {

QByteArray dish(int seed, const char *format, int width, int height)
{
    // Seeds past the table wrap around: with eight rows, seed 10 takes row 2. The absolute value
    // is there because a negative remainder would index before the array.
    const Dish &d = dishes[std::abs(seed) % int(std::size(dishes))];
    // A generator seeded from the argument paints the same picture on every run. Seeds 2 and 10
    // share their colours but start from 15855 and 79207, so their heaps differ.
    QRandomGenerator random(quint32(seed * 7919 + 17));
    // A new QImage holds undefined pixels, so the table fill below has to cover the whole area
    // before anything else is drawn.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The table: planks of wood.
    p.fillRect(image.rect(), d.table);
    for (int y = 0; y < height; y += 48) {
        p.setPen(QPen(d.table.darker(125), 3));
        p.drawLine(0, y, width, y);
    }
    const QPointF centre(width / 2.0, height / 2.0);
    // The shorter side sets the plate's radius, so it fits either orientation. At 480 by 360 it is
    // 151.2, which leaves 28.8 pixels above and below, enough for the shadow's shift of 10.
    const double r = std::min(width, height) * 0.42;
    // The plate's shadow, the plate and its rim.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(centre + QPointF(8, 10), r, r);
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawEllipse(centre, r, r);
    p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    p.drawEllipse(centre, r * 0.78, r * 0.78);
    // The food: a heap of pieces, a side and a garnish.
    for (int i = 0; i < 9; ++i) {
        // Each piece draws its angle, distance, size and shade from the generator in this order.
        // An added or moved random call changes every later piece of the picture.
        const double a = random.bounded(360) * M_PI / 180.0;
        const double dist = random.bounded(int(r * 0.45));
        const QPointF at = centre + QPointF(std::cos(a) * dist, std::sin(a) * dist);
        // Between 0.18 and 0.27 of the plate's radius, about 27 to 41 pixels at the default
        // picture size.
        const double size = r * (0.18 + random.bounded(10) / 100.0);
        p.setBrush(d.food.darker(100 + random.bounded(20)));
        p.drawEllipse(at, size, size * 0.8);
        // The highlight sits up and to the left, opposite the plate's shadow, so the light seems
        // to come from one side.
        p.setBrush(d.food.lighter(120));
        p.drawEllipse(at - QPointF(size * 0.3, size * 0.3), size * 0.25, size * 0.18);
    }
    p.setBrush(d.side);
    p.drawEllipse(centre + QPointF(r * 0.45, r * 0.35), r * 0.22, r * 0.16);
    p.setBrush(d.garnish);
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(centre + QPointF(-r * 0.45 + i * 9, -r * 0.4 + (i % 2) * 8), 7, 4);
    p.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // The 88 matters to JPEG as its picture quality; PNG stays lossless whatever the number.
    image.save(&buffer, format, 88);
    return out;
}

void fill(FakeDrive &drive)
{
    const QString root = rootFolderId;
    drive.addFolder(s("demoFolderFood"), s("Үндсэн хоол"), root);
    drive.addFolder(s("demoFolderDrinks"), s("Ундаа"), root);
    drive.addFolder(s("demoFolderDesserts"), s("Амттан"), root);
    // Its parent is the food folder, not the root, which gives the tree a second level;
    // demoSeasonSoup is the picture inside it.
    drive.addFolder(s("demoFolderSeason"), s("Улирлын цэс 2026"), s("demoFolderFood"));
    // Same seed and format as demoChocolate, so the two files hold the same image under different
    // ids and names.
    drive.addPicture(s("demoLogoPng"), s("Vurn лого.png"), root, dish(7), s("image/png"));
    drive.addPicture(s("demoBuuz"), s("Бууз.jpg"), s("demoFolderFood"), dish(0, "JPEG"), s("image/jpeg"));
    drive.addPicture(s("demoKhuushuur"), s("Хуушуур.jpg"), s("demoFolderFood"), dish(1, "JPEG"), s("image/jpeg"));
    drive.addPicture(s("demoTsuivan"), s("Цуйван.png"), s("demoFolderFood"), dish(2), s("image/png"));
    drive.addPicture(s("demoSalad"), s("Ногоон салат.jpg"), s("demoFolderFood"), dish(3, "JPEG"), s("image/jpeg"));
    drive.addPicture(s("demoSeasonSoup"), s("Хонины шөл.jpg"), s("demoFolderSeason"), dish(10, "JPEG"), s("image/jpeg"));
    drive.addPicture(s("demoMilkTea"), s("Сүүтэй цай.png"), s("demoFolderDrinks"), dish(4), s("image/png"));
    drive.addPicture(s("demoJuice"), s("Жүүс.jpg"), s("demoFolderDrinks"), dish(5, "JPEG"), s("image/jpeg"));
    drive.addPicture(s("demoCake"), s("Бялуу.jpg"), s("demoFolderDesserts"), dish(6, "JPEG"), s("image/jpeg"));
    drive.addPicture(s("demoChocolate"), s("Шоколад.png"), s("demoFolderDesserts"), dish(7), s("image/png"));
    // A menu price list that is not a picture: listed, but takes no tile.
    drive.add(FakeDrive::File{s("demoPriceList"), s("Үнийн жагсаалт.pdf"), s("application/pdf"), {root}, "%PDF-1.4", {}});
}

// On failure *error holds the reason and the two running pointers keep their earlier values. Both
// ports are read before a server is created, so a bad variable leaves nothing to undo.
bool start(QObject *owner, QString *error)
{
    quint16 drivePort = defaultDrivePort;
    quint16 authPort = defaultAuthPort;
    if (!readPort("VURN_DEMO_DRIVE_PORT", &drivePort, error) || !readPort("VURN_DEMO_GOOGLE_AUTH_PORT", &authPort, error))
        return false;
    // A default port that is taken (another demo service, a test running beside this one) gives
    // way to a free one; a port that was asked for does not.
    const bool authAsked = qEnvironmentVariableIsSet("VURN_DEMO_GOOGLE_AUTH_PORT");
    const bool driveAsked = qEnvironmentVariableIsSet("VURN_DEMO_DRIVE_PORT");
    auto *auth = new FakeGoogleAuth(owner);
    // The second attempt, on port 0, happens only if the first failed and the port was not asked
    // for. With the default 47896 taken, the server moves to a free port; with 47896 set in the
    // variable, start fails. The message names the port first tried.
    if (!auth->start(authPort) && (authAsked || !auth->start(0))) {
        *error = s("cannot listen on 127.0.0.1:%1 for the Google sign-in").arg(authPort);
        delete auth;
        return false;
    }
    auto *drive = new FakeDrive(owner);
    if (!drive->start(drivePort) && (driveAsked || !drive->start(0))) {
        *error = s("cannot listen on 127.0.0.1:%1 for the Drive").arg(drivePort);
        delete drive;
        return false;
    }
    // Only tokens this sign-in issued open the Drive.
    QPointer<FakeGoogleAuth> issuer(auth);
    // The check holds a guarded pointer because the owner may destroy the sign-in server before
    // the Drive; from then on every token is refused.
    drive->setTokenCheck([issuer](const QString &token) { return issuer && issuer->isAccessToken(token); });
    fill(*drive);
    runningDrive = drive;
    runningAuth = auth;
    return true;
}

QStringList environment()
{
    if (!runningDrive || !runningAuth)
        return {};
    // The addresses come from the running servers, not from the default constants, so they stay
    // right after a fallback to a free port. One Drive server answers both the API and the content
    // address.
    return {s("VURN_GOOGLE_CLIENT_ID=") + runningAuth->clientId(), s("VURN_GOOGLE_AUTH_URL=") + runningAuth->authUrl(),
            s("VURN_GOOGLE_TOKEN_URL=") + runningAuth->tokenUrl(), s("VURN_DRIVE_API_URL=") + runningDrive->baseUrl(),
            s("VURN_DRIVE_CONTENT_URL=") + runningDrive->baseUrl()};
}
} // namespace DemoDrive
