/*
 * Shows the shared member on the profile page and runs the dialogs that change it. Each change is
 * a coroutine that asks the user, sends the request and then writes to the shared member, whose
 * memberChanged signal refreshes the page. After each wait, an empty outer optional means the page
 * is gone and an empty or false inner value means cancelled or failed; both end the coroutine
 * before it touches the model. The picture has its own path, where busy() keeps uploads from
 * overlapping and the local file takes precedence over the stored address.
 */
#include "profileModel.h"

#include "appState.h"
#include "converters.h"
#include "dataProvider.h"
#include "imageActions.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "member.h"
#include "pictureFiles.h"
#include "profilePassword.h"
#include "textEntrySheets.h"
#include "utils.h"

#include <QColor>
#include <QLoggingCategory>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcProfile, "vurn.account.profile")
}

ProfileModel::ProfileModel(QObject *parent)
    : ViewModel(parent)
{
    connect(DataProvider::instance(), &DataProvider::memberChanged, this, &ProfileModel::changed);
    // The mode decides canDelete, which shares the changed signal with the member's fields.
    connect(&Utils::state(), &AppState::appModeChanged, this, &ProfileModel::changed);
}

QString ProfileModel::name() const
{
    return DataProvider::instance()->member().name;
}

QString ProfileModel::phone() const
{
    return DataProvider::instance()->member().phone;
}

bool ProfileModel::phoneConfirmed() const
{
    return DataProvider::instance()->member().phoneConfirmed;
}

QString ProfileModel::mail() const
{
    return DataProvider::instance()->member().mail;
}

QString ProfileModel::pictureSource() const
{
    if (m_localPicture)
        return QUrl::fromLocalFile(*m_localPicture).toString();
    return DataProvider::instance()->member().imageUrl;
}

bool ProfileModel::canDelete() const
{
    return Utils::state().appMode() == AppMode::user;
}

void ProfileModel::start()
{
    Lifetime::deliver(download(), this, [] {});
}

QCoro::Task<> ProfileModel::download()
{
    // A copy, so the address and the id used for the download belong to the same member even if
    // the shared one changes meanwhile.
    const Member member = DataProvider::instance()->member();
    if (member.imageUrl.isEmpty())
        co_return;
    auto downloading = Utils::fileFromImageUrl(member.imageUrl, member.id);
    const auto file = co_await Lifetime::whileAlive(this, std::move(downloading));
    // A picture picked meanwhile stays.
    if (!file || !*file || m_localPicture || busy())
        co_return;
    m_localPicture = **file;
    emit changed();
}

void ProfileModel::changePicture()
{
    if (busy())
        return;
    Lifetime::deliver(runChangePicture(), this, [] {});
}

QCoro::Task<> ProfileModel::runChangePicture()
{
    auto asking = showImageActionSheet();
    const auto action = co_await Lifetime::whileAlive(this, std::move(asking));
    // Busy is tested again after the wait, because retryUpload may have started an upload while
    // the sheet was open.
    if (!action || !*action || busy())
        co_return;
    const std::optional<ImageSource> source = ImageActions::sourceOf(**action);
    if (!source)
        co_return;
    // A copy that comes back when it is no longer wanted (the page went, or an upload runs) is
    // removed with the answer.
    auto picking = Utils::pickImage(*source);
    auto picked = co_await Lifetime::whileAlive(this, std::move(picking));
    if (!picked || busy())
        co_return;
    if (!*picked) {
        // Cancelled: the stored picture shows again and nothing is sent.
        m_localPicture.reset();
        emit changed();
        co_return;
    }
    const QString base64 = Utils::setFileToBase64(picked->path());
    // An empty text means there is nothing to send, so this ends like a cancelled pick. A picture
    // kept from an earlier failed upload is untouched and can still be retried.
    if (base64.isEmpty()) {
        m_localPicture.reset();
        emit changed();
        co_return;
    }
    // The path has to be read before the next line moves the copy away. The member then owns the
    // file, which must outlast this coroutine because the picture is shown from it during the
    // upload.
    m_localPicture = picked->path();
    m_pictureCopy = std::move(*picked);
    upload(base64);
}

void ProfileModel::retryUpload()
{
    if (busy() || m_failedUpload.isEmpty())
        return;
    upload(m_failedUpload);
}

void ProfileModel::upload(QString base64)
{
    // Clearing the kept text first hides the failure notice while this attempt runs. On a retry no
    // local file is held, so the stored picture stays on show.
    m_failedUpload.clear();
    emit changed();
    // The lambda keeps its own copy of the text, since m_failedUpload is already empty and a
    // failure has to fill it again.
    run(Member::requestImageChange(base64), [this, base64](const MyResult &reply) {
        QString why;
        // An accepted reply whose image cannot be read counts as a failure too; the reason is
        // logged below and the picture can be sent again.
        const std::optional<MyImage> image = reply.status ? dataToMyImage(reply, &why) : std::nullopt;
        // A picked picture's copy has done its work: from here on the member's address shows, or
        // the picture before.
        m_localPicture.reset();
        m_pictureCopy.reset();
        if (image) {
            DataProvider::instance()->setMemberImageUrl(image->url);
        } else {
            if (reply.status)
                qCWarning(lcProfile) << "picture upload reply unreadable:" << why;
            m_localPicture.reset();
            m_failedUpload = base64;
        }
        emit changed();
    });
}

void ProfileModel::changeName()
{
    Lifetime::deliver(runChangeName(), this, [] {});
}

QCoro::Task<> ProfileModel::runChangeName()
{
    TextFieldModalOptions options;
    // The sheet opens with the current name filled in.
    options.text = name();
    options.capitalization = Qt::ImhNone;
    auto asking = textFieldModal(Lang::get(QStringLiteral("your_name")), Lang::get(QStringLiteral("user_name")), options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!typed || !*typed)
        co_return;
    const QString text = **typed;
    auto sending = showLoadingWithRequest([text] { return Member::requestUpdateName(text); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(sending));
    if (!reply || !*reply)
        co_return;
    // The member is read afresh after the request, so changes made to its other fields while the
    // sheet or the request was open are not overwritten with old values.
    Member member = DataProvider::instance()->member();
    member.name = text;
    Member::set(member);
}

void ProfileModel::changeMail()
{
    Lifetime::deliver(runChangeMail(), this, [] {});
}

QCoro::Task<> ProfileModel::runChangeMail()
{
    TextFieldModalOptions options;
    options.text = mail();
    options.capitalization = Qt::ImhNoAutoUppercase;
    options.keyboardType = Qt::ImhEmailCharactersOnly;
    auto asking = textFieldModal(Lang::get(QStringLiteral("your_email")), Lang::get(QStringLiteral("user_email")), options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!typed || !*typed)
        co_return;
    const QString text = **typed;
    // The function owns a copy of the typed text, so it does not depend on when the overlay calls
    // it.
    auto sending = showLoadingWithRequest([text] { return Member::requestUpdateMail(text); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(sending));
    if (!reply || !*reply)
        co_return;
    // Read after the wait for the same reason as in runChangeName; only the mail is replaced.
    Member member = DataProvider::instance()->member();
    member.mail = text;
    Member::set(member);
}

void ProfileModel::changePassword()
{
    Lifetime::deliver(profilePasswordModal(), this, [] {});
}

void ProfileModel::deleteAccount()
{
    // Checked here as well as in the property, so a call from the page in another mode opens no
    // sheet.
    if (!canDelete())
        return;
    Lifetime::deliver(runDeleteAccount(), this, [] {});
}

QCoro::Task<> ProfileModel::runDeleteAccount()
{
    TextFieldModalOptions options;
    options.subTitle = Lang::get(QStringLiteral("delete_personal_information_warning"));
    options.buttonText = Lang::get(QStringLiteral("delete"));
    // The value is laid out as alpha, red, green, blue: alpha 0xDD (221), red 0xD1 (209), green
    // and blue 6. fromRgba keeps the alpha, which the QColor constructor taking a QRgb would
    // ignore.
    options.buttonColor = QColor::fromRgba(0xDDD10606u);
    options.capitalization = Qt::ImhNoAutoUppercase;
    options.secure = true;
    auto asking = textFieldModal(Lang::get(QStringLiteral("password")),
                                 Lang::get(QStringLiteral("delete_personal_information")), options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!typed || !*typed)
        co_return;
    const QString password = **typed;
    auto deleting = showLoadingWithRequest([password] { return Member::deleteAccount(password); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(deleting));
    if (!reply || !*reply)
        co_return;
    // Reached only after an accepted deletion; a cancelled sheet or a refused password leaves the
    // page open.
    emit closeRequested();
}
