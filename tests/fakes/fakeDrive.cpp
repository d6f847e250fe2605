/*
 * Each request is recorded and then answered by path from one flat list of files, in which the
 * parent ids alone form the folder tree. Listings are filtered, sorted and cut into pages afresh
 * each time, so files added between two pages can shift the second one. For the two API calls the
 * token is checked first, then any scripted failure, and only then the files.
 */
#include "fakeDrive.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
const QString folderType = QStringLiteral("application/vnd.google-apps.folder");

// Bytes that do not decode as an image give an empty thumbnail, so the entry gets no link. The
// picture is fitted into 220 by 220 with its proportions kept: 440x220 becomes 220x110, and a
// 20x10 picture is enlarged to the same size.
QByteArray thumbnailOf(const QByteArray &bytes)
{
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return QByteArray();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.scaled(220, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
    return out;
}
} // namespace

FakeDrive::FakeDrive(QObject *parent)
    : RecordingHttpServer(parent)
    , m_tokenCheck([](const QString &token) { return !token.isEmpty(); })
{
}

quint16 FakeDrive::start(quint16 port)
{
    // baseUrl() and the thumbnail links are built from this port, so they name port 0 until
    // start() has run.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString FakeDrive::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void FakeDrive::add(const File &file)
{
    m_files.append(file);
}

void FakeDrive::addFolder(const QString &id, const QString &name, const QString &parent)
{
    // The parent is stored as a bare id and not looked up, so children may be added before their
    // folder, or under a root that has no entry itself.
    add(File{id, name, folderType, {parent}, {}, {}});
}

void FakeDrive::addPicture(const QString &id, const QString &name, const QString &parent, const QByteArray &bytes,
                           const QString &mimeType)
{
    add(File{id, name, mimeType, {parent}, bytes, thumbnailOf(bytes)});
}

std::optional<QString> FakeDrive::folderOfQuery(const QString &q)
{
    // Between the quotes a backslash must come with the character it escapes, and a bare quote
    // ends the id. The id it's therefore matches only when written as it\'s, and the anchors
    // refuse any further query terms.
    static const QRegularExpression shape(QStringLiteral("^'((?:[^'\\\\]|\\\\.)*)' in parents and trashed = false$"));
    const QRegularExpressionMatch m = shape.match(q);
    if (!m.hasMatch())
        return std::nullopt;
    QString out;
    const QString inner = m.captured(1);
    // A backslash is dropped and the character after it taken literally, so an escaped backslash
    // gives one backslash and does not escape what follows.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        out.append(inner.at(i));
    }
    return out;
}

QList<RecordedRequest> FakeDrive::listings() const
{
    QList<RecordedRequest> out;
    // Refused and failed listings count too, since recording comes before any check. Downloads
    // differ by the slash after "files", so no request is in both lists.
    for (const RecordedRequest &r : requests())
        if (r.path == QLatin1String("drive/v3/files"))
            out.append(r);
    return out;
}

QList<RecordedRequest> FakeDrive::downloads() const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : requests())
        if (r.path.startsWith(QLatin1String("drive/v3/files/")))
            out.append(r);
    return out;
}

bool FakeDrive::authorised(const RecordedRequest &r) const
{
    const QByteArray header = r.header("authorization");
    if (!header.startsWith("Bearer "))
        return false;
    // The prefix "Bearer " is seven characters long, and what remains goes to the check unchanged.
    return m_tokenCheck(QString::fromUtf8(header.mid(7)));
}

QJsonObject FakeDrive::entryOf(const File &file) const
{
    QJsonObject out{{s("id"), file.id}, {s("kind"), s("drive#file")}};
    if (!file.name.isEmpty())
        out.insert(s("name"), file.name);
    if (!file.mimeType.isEmpty())
        out.insert(s("mimeType"), file.mimeType);
    if (!file.thumbnail.isEmpty())
        out.insert(s("thumbnailLink"), baseUrl() + s("thumb/") + file.id);
    out.insert(s("parents"), QJsonArray::fromStringList(file.parents));
    return out;
}

FakeReply FakeDrive::answer(const RecordedRequest &r)
{
    if (r.method != "GET")
        return FakeReply::raw(405, "method not allowed");
    if (r.path == QLatin1String("drive/v3/files")) {
        if (!authorised(r))
            return FakeReply::json(QJsonObject{{s("error"), QJsonObject{{s("code"), 401}, {s("message"), s("Invalid Credentials")}}}}, 401);
        // Scripted failures are used up one per listing, in the order they were added. A request
        // with a bad token has already been refused and uses none.
        if (!m_listingFailures.isEmpty())
            return m_listingFailures.takeFirst();
        const std::optional<QString> folder = folderOfQuery(r.queryValue(s("q")));
        if (!folder)
            return FakeReply::json(QJsonObject{{s("error"), QJsonObject{{s("code"), 400}, {s("message"), s("Invalid Value")}}}}, 400);
        QList<File> found;
        for (const File &f : m_files)
            if (f.parents.contains(*folder))
                found.append(f);
        // Letter case is ignored within each group, so files b and A and a folder z come out as z,
        // A, b. The stable sort keeps equal names in the order they were added, so pages do not
        // change between requests.
        std::stable_sort(found.begin(), found.end(), [](const File &a, const File &b) {
            const bool af = a.mimeType == folderType;
            const bool bf = b.mimeType == folderType;
            if (af != bf)
                return af;
            return a.name.toLower() < b.name.toLower();
        });
        // The page token is simply the index of the next entry, and a missing one reads as 0. With
        // five entries and a page size of 2, the tokens handed out are "2" and "4", and the third
        // page has none.
        const int size = r.queryValue(s("pageSize")).isEmpty() ? m_pageSize : r.queryValue(s("pageSize")).toInt();
        const int from = r.queryValue(s("pageToken")).toInt();
        QJsonArray files;
        for (int i = from; i < found.size() && i < from + size; ++i)
            files.append(entryOf(found.at(i)));
        QJsonObject body{{s("kind"), s("drive#fileList")}, {s("incompleteSearch"), false}, {s("files"), files}};
        if (from + size < found.size())
            body.insert(s("nextPageToken"), QString::number(from + size));
        return FakeReply::json(body);
    }
    if (r.path.startsWith(QLatin1String("drive/v3/files/"))) {
        if (!authorised(r))
            return FakeReply::json(QJsonObject{{s("error"), QJsonObject{{s("code"), 401}}}}, 401);
        // The prefix "drive/v3/files/" is 15 characters long.
        const QString id = r.path.mid(15);
        // The reply stays in the table until clearFailures(). It is looked up before the file, so
        // an id that was never added can fail this way too.
        if (const auto it = m_downloadFailures.constFind(id); it != m_downloadFailures.constEnd())
            return *it;
        // A known id without alt=media falls through to the 404, as the file's metadata is not
        // served here.
        for (const File &f : m_files)
            if (f.id == id && r.queryValue(s("alt")) == QLatin1String("media"))
                return FakeReply::raw(200, f.bytes, f.mimeType.toUtf8());
        return FakeReply::json(QJsonObject{{s("error"), QJsonObject{{s("code"), 404}}}}, 404);
    }
    if (r.path.startsWith(QLatin1String("thumb/"))) {
        const QString id = r.path.mid(6);
        for (const File &f : m_files)
            if (f.id == id && !f.thumbnail.isEmpty())
                return FakeReply::raw(200, f.thumbnail, "image/png");
        return FakeReply::raw(404, "no thumbnail");
    }
    // Entries without bytes, such as folders, have no preview and get a 404.
    if (r.path == QLatin1String("uc")) {
        const QString id = r.queryValue(s("id"));
        for (const File &f : m_files)
            if (f.id == id && !f.bytes.isEmpty())
                return FakeReply::raw(200, f.bytes, f.mimeType.toUtf8());
        return FakeReply::raw(404, "no such file");
    }
    return FakeReply::raw(404, "not found");
}

bool FakeDrive::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Recording first means that even refused and unknown requests show up in requests().
    const RecordedRequest r = record(request);
    FakeMainService::send(socket, answer(r));
    return true;
}

void FakeDrive::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    FakeMainService::send(socket, FakeReply::raw(404, "not found"));
}
