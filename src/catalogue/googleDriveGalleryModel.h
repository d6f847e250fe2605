#pragma once

#include "driveFiles.h"
#include "peerResult.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The Drive picture gallery: the owner signs in with a Google account (GoogleSignIn), browses
// the folders below the root folder it is opened with, filters the current folder's entries by
// name and opens a picture full size (FullImageScreen), which downloads it; the gallery then
// closes with the picture's bytes.
//
// A listing shows the first page of the folder's answer in the service's order (folders first,
// then by name). Listings go through the base's load: busy while one runs, the newest folder
// wins (an older folder's answer is dropped). A failed listing goes to the log only: the entries
// shown stay. A failed sign-in is told in the user's language; its detail goes to the log.
class GoogleDriveGalleryModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString rootFolderId READ rootFolderId WRITE setRootFolderId NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // Each {"id", "name"} of the path, the root first; never empty.
    Q_PROPERTY(QVariantList path READ pathList NOTIFY changed)
    // The ids of the path joined with "/".
    Q_PROPERTY(QString pathKey READ pathKey NOTIFY changed)
    // The shown entries as DriveEntry::toMap.
    Q_PROPERTY(QVariantList entries READ entryList NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    explicit GoogleDriveGalleryModel(QObject *parent = nullptr);

    QString rootFolderId() const { return m_rootId; }
    void setRootFolderId(const QString &id);
    bool signedIn() const { return m_signedIn; }
    QList<DrivePathEntry> path() const { return m_path; }
    QVariantList pathList() const;
    QString pathKey() const { return DriveFiles::pathKey(m_path); }
    QList<DriveEntry> listed() const { return m_listed; }
    QList<DriveEntry> shown() const { return m_shown; }
    QVariantList entryList() const;
    QString searchText() const { return m_searchText; }
    // The filter runs on every change of the text.
    void setSearchText(const QString &text);

    // Subscribes to the account, starts the silent sign-in (not awaited).
    Q_INVOKABLE void start();
    Q_INVOKABLE void openFolder(int shownIndex);
    Q_INVOKABLE void goBackFolder();
    Q_INVOKABLE void goBackFolderToIndex(int index);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void signOut();
    // Asks the page to open the picture's full view.
    Q_INVOKABLE void openFullImage(int shownIndex);

    // Lists a folder (nothing while signed out).
    void listFiles(const QString &folderId);
    QCoro::Task<> signInTask();
    // The first page of a folder's entries, read with the account's headers obtained now.
    static QCoro::Task<Result<QList<DriveEntry>>> fetchListing(QString folderId);
    // What the user is told when the sign-in failed with that reason.
    static QString signInMessage(const QString &reason);

    // The properties FullImageScreen opens with for an entry: "previewUrl", "title", "fileId",
    // "isSvg".
    static QVariantMap fullImageArguments(const DriveEntry &entry);

signals:
    void changed();
    void searchTextChanged();
    // The page pushes FullImageScreen with these properties.
    void fullImageRequested(const QVariantMap &arguments);
    // A listing ended (whatever its outcome).
    void listingEnded();

private:
    void navigate(QList<DrivePathEntry> path);
    void applyFilter();
    void accountChanged(bool signedIn);

    QString m_rootId;
    bool m_started = false;
    bool m_signedIn = false;
    QList<DrivePathEntry> m_path;
    QList<DriveEntry> m_listed;
    QList<DriveEntry> m_shown;
    QString m_searchText;
};

// The full view of one Drive picture and its download (busy while it runs).
class FullImageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fileId READ fileId WRITE setFileId NOTIFY changed)

public:
    static constexpr int messageMs = 4000;

    explicit FullImageModel(QObject *parent = nullptr);

    QString fileId() const { return m_fileId; }
    void setFileId(const QString &id);

    // GET the file's media with the account's headers, obtained now; one download at a time.
    Q_INVOKABLE void download();
    // The picture's bytes, or the failure with the text the user is told (the detail is logged).
    static QCoro::Task<Result<QByteArray>> fetchPicture(QString fileId);

signals:
    void changed();
    // Status 200: the page closes with the reply's bytes.
    void downloaded(const QByteArray &bytes);
    // A failed download's message, shown for messageMs.
    void failed(const QString &message);

private:
    QString m_fileId;
};
