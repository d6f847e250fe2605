#pragma once

#include "httpPeer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>

// One file or folder of a Drive listing, with the fields the listing asks for. A field that is
// missing or not a text reads as empty.
struct DriveEntry
{
    static inline const QString folderType = QStringLiteral("application/vnd.google-apps.folder");

    QString id;
    QString name;
    QString mimeType;
    QString thumbnailLink;
    QStringList parents;

    bool isFolder() const { return mimeType == folderType; }
    bool isImage() const { return mimeType.startsWith(QLatin1String("image/")); }
    // The name a tile or a path step shows: the name, or the fallback when it has none.
    QString shownName(const QString &fallback) const { return name.isEmpty() ? fallback : name; }
    // Only the name decides: it ends with ".svg" in any case.
    bool isSvg() const { return name.toLower().endsWith(QLatin1String(".svg")); }

    // {"id", "name", "mimeType", "thumbnailLink", "isFolder", "isImage", "shownName"} for QML.
    QVariantMap toMap() const;
};

// One step of the folder path.
struct DrivePathEntry
{
    QString id;
    QString name;
    bool operator==(const DrivePathEntry &) const = default;
};

// The Drive files API (version 3) as the gallery uses it: the addresses of its calls, the reading
// of a listing and the rules of the path and of the name filter. Ids come from the Drive service
// or the version list; only ids of Drive's own characters (letters, digits, "-" and "_") are put
// into a request, the query escapes quotes and backslashes all the same, and a path id is
// percent-encoded.
namespace DriveFiles {
inline const QString rootName = QStringLiteral("Vurn Drive");
inline const QString listFields = QStringLiteral("files(id, name, mimeType, thumbnailLink, parents)");
inline constexpr qsizetype maxIdLength = 200;

// True for a non-empty id of at most maxIdLength letters, digits, "-" and "_".
bool isSafeId(const QString &id);
// The text inside a quoted Drive query literal: "\" and "'" escaped with a backslash.
QString quoted(const QString &text);
// "'<id>' in parents and trashed = false"
QString folderQuery(const QString &folderId);

// The listing of a folder: GET <api>drive/v3/files with q, orderBy "folder,name", spaces "drive"
// and the fields; nothing for an id of other characters.
std::optional<QUrl> listUrl(const QString &folderId);
// GET <api>drive/v3/files/<id>?alt=media; nothing for an id of other characters.
std::optional<QUrl> downloadUrl(const QString &fileId);
// <content>uc?id=<id>, fetched without credentials; empty for an id of other characters.
QUrl previewUrl(const QString &fileId);

// The "files" of a listing's answer (only the first page: a next-page token is not followed).
// An entry that is not an object, or whose id is not a safe id, is left out; an answer without
// "files" is an empty folder. Nothing, with the reason, when the body is not a JSON object.
std::optional<QList<DriveEntry>> readFileList(const QByteArray &body, QString *error = nullptr);

// The entries whose lower-cased name holds the lower-cased text; all of them for an empty text.
QList<DriveEntry> filtered(const QList<DriveEntry> &entries, const QString &text);

// Path steps.
QList<DrivePathEntry> rootPath(const QString &rootId);
QList<DrivePathEntry> opened(QList<DrivePathEntry> path, const DriveEntry &folder);
// Drops the last step; the root always stays.
QList<DrivePathEntry> back(QList<DrivePathEntry> path);
// Keeps the steps up to and including the index; an index out of range changes nothing.
QList<DrivePathEntry> backTo(QList<DrivePathEntry> path, int index);
// The path's identity: its ids joined with "/".
QString pathKey(const QList<DrivePathEntry> &path);
} // namespace DriveFiles

// An HTTP client that adds the signed-in account's authorisation headers to each request it is
// given (replacing a header of the same name) and sends it through the program's download peer.
class GoogleAuthClient
{
public:
    explicit GoogleAuthClient(QMap<QByteArray, QByteArray> headers, HttpPeer *inner = nullptr);

    QCoro::Task<HttpReply> send(HttpCall call) const;
    // The call as it goes out (for the send and for tests).
    HttpCall prepared(HttpCall call) const;

private:
    QMap<QByteArray, QByteArray> m_headers;
    HttpPeer *m_inner;
};
