/*
 * Keeps the folder path, the entries and the search text a QML page shows for a Drive gallery, and
 * downloads one picture for its full view. Opening a folder or going back runs through navigate,
 * which stores the path, empties the search and asks listFiles for the last step; the answer
 * replaces m_listed and, from it, m_shown. Indexes coming from the page count in m_shown, the
 * filtered list. Set the root id before calling start, because the account notification that start
 * brings about lists the path's first step. The fetch coroutines are static and own a copy of
 * their id, so they hold no model while they wait.
 */
#include "googleDriveGalleryModel.h"

#include "googleSignIn.h"
#include "dialogs.h"
#include "httpPeer.h"
#include "lang.h"
#include "lifetime.h"


// The path gets its root step even before an id is known, because other methods call first() and
// last() on it without testing for emptiness.
GoogleDriveGalleryModel::GoogleDriveGalleryModel(QObject *parent)
    : ViewModel(parent)
    , m_path(DriveFiles::rootPath(QString()))
{
}

// A new root discards the steps below the old one but starts no listing, so the entries stay as
// they were until the next one.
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
    // Filtering starts from m_listed and not from m_shown, so that shortening the text from "cat"
    // to "ca" brings back entries the longer text had hidden.
    m_shown = DriveFiles::filtered(m_listed, m_searchText);
    emit changed();
}

void GoogleDriveGalleryModel::start()
{
    // A second connection would run accountChanged twice for each notification.
    if (m_started)
        return;
    m_started = true;
    m_path = DriveFiles::rootPath(m_rootId);
    // The connection must exist before the silent sign-in starts: with an unexpired token that
    // coroutine never suspends and notifies before it returns.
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
    // This comes before the listing because listFiles does nothing while the flag is false.
    m_signedIn = signedIn;
    emit changed();
    if (signedIn)
        listFiles(m_path.first().id);
}

QCoro::Task<Result<QList<DriveEntry>>> GoogleDriveGalleryModel::fetchListing(QString folderId)
{
    const std::optional<QUrl> url = DriveFiles::listUrl(folderId);
    if (!url)
        co_return Failure{FailureKind::unreadableReply, QStringLiteral("the folder id is not a Drive id")};
    auto asking = GoogleSignIn::instance().authorizationHeaders();
    const GoogleSignIn::HeadersResult headers = co_await std::move(asking);
    // The variant holds either the headers or an error text; finding the text means no request can
    // be sent.
    if (const auto *text = std::get_if<QString>(&headers))
        co_return Failure{FailureKind::unauthorised, *text};
    const GoogleAuthClient client(std::get<GoogleSignIn::Headers>(headers));
    HttpCall call;
    call.url = *url;
    auto sending = client.send(std::move(call));
    const HttpReply reply = co_await std::move(sending);
    if (const std::optional<Failure> failure = HttpPeer::failureOf(reply))
        co_return *failure;
    QString error;
    if (const std::optional<QList<DriveEntry>> files = DriveFiles::readFileList(reply.body, &error))
        co_return *files;
    co_return Failure{FailureKind::unreadableReply, error};
}

void GoogleDriveGalleryModel::listFiles(const QString &folderId)
{
    if (!m_signedIn)
        return;
    // The lambda keeps its own copy of the id, since the reference may point into m_path, which
    // can change while the listing runs.
    load([folderId] { return fetchListing(folderId); },
         [this](const Result<QList<DriveEntry>> &listed) {
             if (listed) {
                 m_listed = listed.value();
                 // The search text is not applied again until it changes.
                 m_shown = m_listed;
             } else {
                 qCWarning(lcDrive).noquote() << "Error listing files: " + listed.message();
             }
             emit changed();
             // Sent after the members are replaced, so a listener already reads the new entries.
             emit listingEnded();
         });
}

// The path moves at once, while the old entries stay until the answer arrives. The search text is
// cleared directly, not through setSearchText, so the folder being left is not filtered again.
void GoogleDriveGalleryModel::navigate(QList<DrivePathEntry> path)
{
    m_path = std::move(path);
    m_searchText.clear();
    emit searchTextChanged();
    emit changed();
    listFiles(m_path.last().id);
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
    // The last step is the folder already open, so its index is refused too: with three steps, 0
    // and 1 navigate and 2 does nothing.
    if (index < 0 || index >= m_path.size() - 1)
        return;
    navigate(DriveFiles::backTo(m_path, index));
}

void GoogleDriveGalleryModel::refresh()
{
    listFiles(m_path.last().id);
}

void GoogleDriveGalleryModel::signIn()
{
    Lifetime::deliver(signInTask(), this, [] {});
}

QCoro::Task<> GoogleDriveGalleryModel::signInTask()
{
    auto signing = Lifetime::whileAlive(this, GoogleSignIn::instance().signIn());
    // The outer optional is empty when this model went away during the wait, and then no member
    // may be touched. The inner one holds the error text, or nothing on success.
    const std::optional<std::optional<QString>> error = co_await std::move(signing);
    if (!error)
        co_return;
    if (*error) {
        qCWarning(lcDrive).noquote() << "Sign-in error: " + **error;
        const QString told = signInMessage(**error);
        setError(told);
        Lifetime::deliver(Dialogs::instance().showInfoDialog(told), this, [](DialogAnswer) {});
        co_return;
    }
    setError(QString());
    // A successful sign-in has already notified the models connected by start, so m_signedIn is
    // set by now; without start this call returns at once.
    listFiles(m_rootId);
}

QString GoogleDriveGalleryModel::signInMessage(const QString &reason)
{
    // The reason is matched by its exact text, so signIn has to return this constant unaltered;
    // any other reason gets the general message.
    if (reason == GoogleSignIn::browserUnavailable)
        return Lang::get(QStringLiteral("drive_browser_unavailable"));
    return Lang::get(QStringLiteral("drive_sign_in_failed"));
}

// The model is emptied before the account is dropped, because signing out notifies accountChanged
// at once and the page then reads the lists.
void GoogleDriveGalleryModel::signOut()
{
    // A listing under way belongs to the account that is leaving.
    dropLoads();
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
    if (busy())
        return;
    // The coroutine gets a copy of the id, so setFileId during a download does not alter what is
    // being fetched.
    run(fetchPicture(m_fileId), [this](const Result<QByteArray> &picture) {
        if (picture)
            emit downloaded(picture.value());
        else
            emit failed(picture.message());
    });
}

QCoro::Task<Result<QByteArray>> FullImageModel::fetchPicture(QString fileId)
{
    const std::optional<QUrl> url = DriveFiles::downloadUrl(fileId);
    if (!url) {
        qCWarning(lcDrive).noquote() << "Download error: the file id is not a Drive id";
        co_return Failure{FailureKind::unreadableReply, Lang::get(QStringLiteral("drive_download_error"))};
    }
    auto asking = GoogleSignIn::instance().authorizationHeaders();
    const GoogleSignIn::HeadersResult headers = co_await std::move(asking);
    if (const auto *text = std::get_if<QString>(&headers)) {
        qCWarning(lcDrive).noquote() << "Download error: " + *text;
        co_return Failure{FailureKind::unauthorised, Lang::get(QStringLiteral("drive_download_error"))};
    }
    const GoogleAuthClient client(std::get<GoogleSignIn::Headers>(headers));
    HttpCall call;
    call.url = *url;
    auto sending = client.send(std::move(call));
    const HttpReply reply = co_await std::move(sending);
    if (!reply.replied()) {
        // Without a failure description the kind falls back to noConnection and the log line ends
        // after its prefix.
        const std::optional<Failure> failure = HttpPeer::failureOf(reply);
        qCWarning(lcDrive).noquote() << "Download error: " + (failure ? failure->message : QString());
        co_return Failure{failure ? failure->kind : FailureKind::noConnection,
                          Lang::get(QStringLiteral("drive_download_error"))};
    }
    // Only 200 counts as a picture; even another success status such as 204 ends as a failure.
    if (reply.status != 200)
        co_return Failure{FailureKind::serverStatus, Lang::get(QStringLiteral("drive_download_failed"))};
    co_return reply.body;
}
