#include "googleDriveGalleryModel.h"

#include "googleSignIn.h"
#include "lang.h"
#include "lifetime.h"

#include <QPointer>

GoogleDriveGalleryModel::GoogleDriveGalleryModel(QObject *parent)
    : ViewModel(parent)
    , m_path(DriveFiles::rootPath(QString()))
{
}

void GoogleDriveGalleryModel::setRootFolderId(const QString &id)
{
    if (id == m_rootId)
        return;
    m_rootId = id;
    m_path = DriveFiles::rootPath(id);
    emit changed();
}

QVariantList GoogleDriveGalleryModel::pathList() const
{
    QVariantList out;
    for (const DrivePathEntry &e : m_path)
        out.append(QVariantMap{{QStringLiteral("id"), e.id}, {QStringLiteral("name"), e.name}});
    return out;
}

QVariantList GoogleDriveGalleryModel::entryList() const
{
    QVariantList out;
    for (const DriveEntry &e : m_shown)
        out.append(e.toMap());
    return out;
}

void GoogleDriveGalleryModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    applyFilter();
}

void GoogleDriveGalleryModel::applyFilter()
{
    m_shown = DriveFiles::filtered(m_listed, m_searchText);
    emit changed();
}

void GoogleDriveGalleryModel::start()
{
    if (m_started)
        return;
    m_started = true;
    m_path = DriveFiles::rootPath(m_rootId);
    GoogleSignIn &signIn = GoogleSignIn::instance();
    // The subscription ends with this model.
    connect(&signIn, &GoogleSignIn::accountChanged, this, &GoogleDriveGalleryModel::accountChanged);
    m_signedIn = signIn.signedIn();
    emit changed();
    // Its result is not awaited: an account it finds arrives as a notification.
    Lifetime::deliver(signIn.signInSilently(), this, [](bool) {});
}

void GoogleDriveGalleryModel::accountChanged(bool signedIn)
{
    m_signedIn = signedIn;
    emit changed();
    if (signedIn)
        Lifetime::deliver(listFiles(m_path.first().id), this, [] {});
}

QCoro::Task<> GoogleDriveGalleryModel::listFiles(QString folderId)
{
    if (!m_signedIn)
        co_return;
    m_loading = true;
    emit changed();
    QPointer<GoogleDriveGalleryModel> self(this);
    auto asking = GoogleSignIn::instance().authorizationHeaders();
    const GoogleSignIn::HeadersResult headers = co_await std::move(asking);
    if (!self)
        co_return;
    QString error;
    if (const auto *text = std::get_if<QString>(&headers)) {
        error = *text;
    } else if (const std::optional<QUrl> url = DriveFiles::listUrl(folderId)) {
        const GoogleAuthClient client(std::get<GoogleSignIn::Headers>(headers));
        HttpCall call;
        call.url = *url;
        auto sending = client.send(std::move(call));
        const HttpReply reply = co_await std::move(sending);
        if (!self)
            co_return;
        if (const std::optional<Failure> failure = HttpPeer::failureOf(reply)) {
            error = failure->message;
        } else if (const std::optional<QList<DriveEntry>> files = DriveFiles::readFileList(reply.body, &error)) {
            m_listed = *files;
            // The search text is not applied again until it changes.
            m_shown = m_listed;
        }
    } else {
        error = QStringLiteral("the folder id is not a Drive id");
    }
    if (!error.isEmpty())
        qCWarning(lcDrive).noquote() << "Error listing files: " + error;
    m_loading = false;
    emit changed();
    emit listingEnded();
}

void GoogleDriveGalleryModel::navigate(QList<DrivePathEntry> path)
{
    m_path = std::move(path);
    m_searchText.clear();
    emit searchTextChanged();
    emit changed();
    Lifetime::deliver(listFiles(m_path.last().id), this, [] {});
}

void GoogleDriveGalleryModel::openFolder(int shownIndex)
{
    if (shownIndex < 0 || shownIndex >= m_shown.size() || !m_shown.at(shownIndex).isFolder())
        return;
    navigate(DriveFiles::opened(m_path, m_shown.at(shownIndex)));
}

void GoogleDriveGalleryModel::goBackFolder()
{
    if (m_path.size() > 1)
        navigate(DriveFiles::back(m_path));
}

void GoogleDriveGalleryModel::goBackFolderToIndex(int index)
{
    if (index < 0 || index >= m_path.size() - 1)
        return;
    navigate(DriveFiles::backTo(m_path, index));
}

void GoogleDriveGalleryModel::refresh()
{
    Lifetime::deliver(listFiles(m_path.last().id), this, [] {});
}

void GoogleDriveGalleryModel::signIn()
{
    Lifetime::deliver(signInTask(), this, [] {});
}

QCoro::Task<> GoogleDriveGalleryModel::signInTask()
{
    QPointer<GoogleDriveGalleryModel> self(this);
    auto signing = GoogleSignIn::instance().signIn();
    const std::optional<QString> error = co_await std::move(signing);
    if (!self)
        co_return;
    if (error) {
        qCWarning(lcDrive).noquote() << "Sign-in error: " + *error;
        co_return;
    }
    auto listing = listFiles(m_rootId);
    co_await std::move(listing);
}

void GoogleDriveGalleryModel::signOut()
{
    m_listed.clear();
    m_shown.clear();
    m_path = DriveFiles::rootPath(m_rootId);
    GoogleSignIn::instance().signOut();
    emit changed();
}

QVariantMap GoogleDriveGalleryModel::fullImageArguments(const DriveEntry &entry)
{
    return {{QStringLiteral("previewUrl"), DriveFiles::previewUrl(entry.id)},
            {QStringLiteral("title"), entry.shownName(QStringLiteral("Image"))},
            {QStringLiteral("fileId"), entry.id},
            {QStringLiteral("isSvg"), entry.isSvg()}};
}

void GoogleDriveGalleryModel::openFullImage(int shownIndex)
{
    if (shownIndex < 0 || shownIndex >= m_shown.size() || !m_shown.at(shownIndex).isImage())
        return;
    emit fullImageRequested(fullImageArguments(m_shown.at(shownIndex)));
}

// ---- the full view ----

FullImageModel::FullImageModel(QObject *parent) : ViewModel(parent) {}

void FullImageModel::setFileId(const QString &id)
{
    if (id == m_fileId)
        return;
    m_fileId = id;
    emit changed();
}

void FullImageModel::download()
{
    if (m_downloading)
        return;
    Lifetime::deliver(downloadTask(), this, [] {});
}

QCoro::Task<> FullImageModel::downloadTask()
{
    m_downloading = true;
    emit changed();
    QPointer<FullImageModel> self(this);
    auto asking = GoogleSignIn::instance().authorizationHeaders();
    const GoogleSignIn::HeadersResult headers = co_await std::move(asking);
    if (!self)
        co_return;
    QString error;
    std::optional<HttpReply> reply;
    if (const auto *text = std::get_if<QString>(&headers)) {
        error = *text;
    } else if (const std::optional<QUrl> url = DriveFiles::downloadUrl(m_fileId)) {
        const GoogleAuthClient client(std::get<GoogleSignIn::Headers>(headers));
        HttpCall call;
        call.url = *url;
        auto sending = client.send(std::move(call));
        reply = co_await std::move(sending);
        if (!self)
            co_return;
        if (!reply->replied())
            error = HttpPeer::failureOf(*reply)->message;
    } else {
        error = QStringLiteral("the file id is not a Drive id");
    }
    m_downloading = false;
    emit changed();
    if (!error.isEmpty()) {
        qCWarning(lcDrive).noquote() << "Download error: " + error;
        emit failed(Lang::get(QStringLiteral("drive_download_error")));
        co_return;
    }
    if (reply->status != 200) {
        emit failed(Lang::get(QStringLiteral("drive_download_failed")));
        co_return;
    }
    emit downloaded(reply->body);
}
