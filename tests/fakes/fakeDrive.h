#pragma once

#include "fakeMainService.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A fake of the Google Drive files API (version 3) and of the Drive content address on
// 127.0.0.1, every request recorded:
//   GET drive/v3/files?q='<folder>' in parents and trashed = false&...   the folder's entries,
//       folders first and then by name, a page at a time ("pageSize", default pageSize(); a
//       "nextPageToken" when more follow, "pageToken" for the next page); a query of another
//       shape is refused with 400
//   GET drive/v3/files/<id>?alt=media                                     the file's bytes
//   GET thumb/<id>                                                        a picture's thumbnail
//   GET uc?id=<id>                                                        a picture's preview
// The two API calls need "Authorization: Bearer <token>" with a token the check accepts (any
// non-empty one unless setTokenCheck says otherwise); thumbnails and previews need nothing.
class FakeDrive : public RecordingHttpServer
{
    Q_OBJECT

public:
    struct File
    {
        QString id;
        QString name;                  // empty: the entry has no "name"
        QString mimeType;              // empty: the entry has no "mimeType"
        QStringList parents;
        QByteArray bytes;              // the content (pictures)
        QByteArray thumbnail;          // empty: no "thumbnailLink"
    };

    explicit FakeDrive(QObject *parent = nullptr);

    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    void add(const File &file);
    // A folder, or a picture with its bytes and a thumbnail drawn from them.
    void addFolder(const QString &id, const QString &name, const QString &parent);
    void addPicture(const QString &id, const QString &name, const QString &parent, const QByteArray &bytes,
                    const QString &mimeType = QStringLiteral("image/png"));
    void clear() { m_files.clear(); }

    void setPageSize(int size) { m_pageSize = size; }
    int pageSize() const { return m_pageSize; }
    void setTokenCheck(std::function<bool(const QString &)> check) { m_tokenCheck = std::move(check); }
    // The next listing, or every download of the file, gets this reply instead.
    void failNextListing(const FakeReply &reply) { m_listingFailures.append(reply); }
    void failDownload(const QString &id, const FakeReply &reply) { m_downloadFailures.insert(id, reply); }
    void clearFailures()
    {
        m_listingFailures.clear();
        m_downloadFailures.clear();
    }

    // The folder id of a listing's query, unescaped; nothing when the query is of another shape.
    static std::optional<QString> folderOfQuery(const QString &q);

    QList<RecordedRequest> listings() const;
    QList<RecordedRequest> downloads() const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    FakeReply answer(const RecordedRequest &r);
    bool authorised(const RecordedRequest &r) const;
    QJsonObject entryOf(const File &file) const;

    quint16 m_port = 0;
    QList<File> m_files;
    int m_pageSize = 100;
    std::function<bool(const QString &)> m_tokenCheck;
    QList<FakeReply> m_listingFailures;
    QHash<QString, FakeReply> m_downloadFailures;
};
