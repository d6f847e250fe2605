/*
 * Builds the Google Drive addresses for listing, downloading and previewing, reads the listing
 * reply, and keeps the path of opened folders. Ids are checked with isSafeId() both when an
 * address is built and when a reply is read, so an entry from readFileList() can be passed back to
 * the address functions. The path functions take a path and return a new one, holding no state.
 * GoogleAuthClient is separate: it adds a fixed set of headers to each call before passing it to
 * another peer.
 */
#include "driveFiles.h"

#include "appSettings.h"
#include "request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

QVariantMap DriveEntry::toMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("mimeType"), mimeType},
            {QStringLiteral("thumbnailLink"), thumbnailLink},
            {QStringLiteral("isFolder"), isFolder()},
            {QStringLiteral("isImage"), isImage()}};
}

namespace DriveFiles {

namespace {
QString textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing key or a value of another type gives an empty string, so one odd field does not
    // reject the entry.
    return value.isString() ? value.toString() : QString();
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

bool isSafeId(const QString &id)
{
    if (id.isEmpty() || id.size() > maxIdLength)
        return false;
    // Only ASCII letters, digits, '-' and '_' pass. A slash, quote, '?' or '&' would change the
    // path or the query that the id is placed in.
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

// Escapes text for a quoted string in a Drive query: it's becomes it\'s, and a\b becomes a\\b. An
// unescaped quote would end the string early.
QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

QString folderQuery(const QString &folderId)
{
    // For the id abc this gives 'abc' in parents and trashed = false, which asks for the direct
    // children outside the bin.
    return QStringLiteral("'") + quoted(folderId) + QStringLiteral("' in parents and trashed = false");
}

std::optional<QUrl> listUrl(const QString &folderId)
{
    if (!isSafeId(folderId))
        return std::nullopt;
    // Every value fully percent-encoded, so nothing in it can end or add a parameter.
    const QString query = QStringLiteral("q=") + encoded(folderQuery(folderId)) + QStringLiteral("&orderBy=")
        + encoded(QStringLiteral("folder,name")) + QStringLiteral("&spaces=drive&fields=") + encoded(listFields);
    QUrl url(AppSettings::instance().driveApiUrl + QStringLiteral("drive/v3/files"));
    // The query is already encoded, and StrictMode takes it as such instead of trying to repair
    // percent signs.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

std::optional<QUrl> downloadUrl(const QString &fileId)
{
    if (!isSafeId(fileId))
        return std::nullopt;
    // alt=media asks for the file's content; without it Drive answers with the file's metadata.
    return QUrl(AppSettings::instance().driveApiUrl + QStringLiteral("drive/v3/files/") + encoded(fileId)
                + QStringLiteral("?alt=media"));
}

QUrl previewUrl(const QString &fileId)
{
    if (!isSafeId(fileId))
        return QUrl();
    return QUrl(AppSettings::instance().driveContentUrl + QStringLiteral("uc?id=") + encoded(fileId));
}

std::optional<QList<DriveEntry>> readFileList(const QByteArray &body, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parse);
    // Covers both broken JSON and valid JSON of another kind, such as an array. Only the first has
    // a parser message, so the second gets its own text.
    if (!doc.isObject()) {
        if (error)
            *error = parse.error != QJsonParseError::NoError ? parse.errorString()
                                                             : QStringLiteral("the answer is not an object");
        return std::nullopt;
    }
    QList<DriveEntry> out;
    // A missing "files" gives an empty array, so the result is an empty list and not an error.
    const QJsonArray files = doc.object().value(QStringLiteral("files")).toArray();
    for (const QJsonValue &value : files) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        DriveEntry entry;
        entry.id = textOf(object, QStringLiteral("id"));
        // An entry without a usable id is skipped and the rest of the list is kept.
        if (!isSafeId(entry.id))
            continue;
        entry.name = textOf(object, QStringLiteral("name"));
        entry.mimeType = textOf(object, QStringLiteral("mimeType"));
        entry.thumbnailLink = textOf(object, QStringLiteral("thumbnailLink"));
        // Only web addresses are fetched as thumbnails.
        const QUrl thumb(entry.thumbnailLink);
        // QUrl lower-cases the scheme, so HTTPS passes too. Any other address is cleared, while
        // the entry itself stays.
        if (!thumb.isValid() || (thumb.scheme() != QLatin1String("https") && thumb.scheme() != QLatin1String("http")))
            entry.thumbnailLink.clear();
        for (const QJsonValue &parent : object.value(QStringLiteral("parents")).toArray())
            if (parent.isString())
                entry.parents.append(parent.toString());
        out.append(entry);
    }
    return out;
}

QList<DriveEntry> filtered(const QList<DriveEntry> &entries, const QString &text)
{
    // Both sides are lower-cased, so case does not matter. Spaces are not trimmed and count as
    // part of the search.
    const QString needle = text.toLower();
    if (needle.isEmpty())
        return entries;
    QList<DriveEntry> out;
    for (const DriveEntry &e : entries)
        if (e.name.toLower().contains(needle))
            out.append(e);
    return out;
}

QList<DrivePathEntry> rootPath(const QString &rootId)
{
    return {DrivePathEntry{rootId, rootName}};
}

QList<DrivePathEntry> opened(QList<DrivePathEntry> path, const DriveEntry &folder)
{
    path.append(DrivePathEntry{folder.id, folder.shownName(QStringLiteral("Folder"))});
    return path;
}

QList<DrivePathEntry> back(QList<DrivePathEntry> path)
{
    // The root entry is kept, so going back from the root changes nothing.
    if (path.size() > 1)
        path.removeLast();
    return path;
}

QList<DrivePathEntry> backTo(QList<DrivePathEntry> path, int index)
{
    // In a path of four folders, index 1 keeps the first two. An index outside the path leaves it
    // whole.
    if (index >= 0 && index < path.size())
        path.resize(index + 1);
    return path;
}

// Joins the ids from the root down, as in root/a/b, so a folder reached by two ways has two keys.
// Ids that pass isSafeId() hold no slash to blur the joints.
QString pathKey(const QList<DrivePathEntry> &path)
{
    QStringList ids;
    for (const DrivePathEntry &e : path)
        ids.append(e.id);
    return ids.join(QLatin1Char('/'));
}
} // namespace DriveFiles

// Without a given peer the calls go to downloadPeer(). The peer is held by plain pointer, so it
// must outlive the calls made through it.
GoogleAuthClient::GoogleAuthClient(QMap<QByteArray, QByteArray> headers, HttpPeer *inner)
    : m_headers(std::move(headers))
    , m_inner(inner ? inner : &downloadPeer())
{
}

HttpCall GoogleAuthClient::prepared(HttpCall call) const
{
    for (auto it = m_headers.constBegin(); it != m_headers.constEnd(); ++it) {
        // Header names ignore case, so an existing "authorization" is removed before
        // "Authorization" is added; otherwise both would be sent.
        call.headers.removeIf([&](const QPair<QByteArray, QByteArray> &h) { return h.first.compare(it.key(), Qt::CaseInsensitive) == 0; });
        call.headers.append({it.key(), it.value()});
    }
    return call;
}

QCoro::Task<HttpReply> GoogleAuthClient::send(HttpCall call) const
{
    // Members are read only before the wait; after it the coroutine uses just its own locals.
    HttpPeer *inner = m_inner;
    HttpCall sent = prepared(std::move(call));
    auto sending = inner->send(std::move(sent));
    HttpReply reply = co_await std::move(sending);
    co_return reply;
}
