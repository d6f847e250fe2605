#pragma once

#include "pictureFiles.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The profile page: the signed-in member's picture, name, phone and mail, kept in the shared
// member (every screen that shows the member sees a change), and the ways to change them.
//
// The picture: the picked file while one is held, else the stored picture's address, else the
// empty avatar. A new picture goes to the service without the loading overlay while the picture
// button shows a spinner; a failed upload shows the stored picture again and says so under it
// with a button that sends the same picture again (retryUpload). The picked picture's copy is
// the page's while its upload runs: it is removed once the upload answered, or with the page
// when the page closes first (the upload sends text read from it before it starts).
class ProfileModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(bool phoneConfirmed READ phoneConfirmed NOTIFY changed)
    Q_PROPERTY(QString mail READ mail NOTIFY changed)
    // What the picture shows: a local file's or the network picture's address; "" for the
    // empty avatar.
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY changed)
    // The last upload failed and can be sent again.
    Q_PROPERTY(bool uploadFailed READ uploadFailed NOTIFY changed)
    // The account can be deleted here (user mode only).
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)

public:
    explicit ProfileModel(QObject *parent = nullptr);

    QString name() const;
    QString phone() const;
    bool phoneConfirmed() const;
    QString mail() const;
    QString pictureSource() const;
    bool uploadFailed() const { return !m_failedUpload.isEmpty(); }
    bool canDelete() const;
    std::optional<QString> localPicture() const { return m_localPicture; }

    // Opening: the stored picture is downloaded into the documents folder, under the member's
    // id, and shown from there.
    Q_INVOKABLE void start();
    // The picture button: the image action sheet, then the picker for the camera or the
    // gallery, then the upload (POST "member/image"). Nothing while an upload runs (busy).
    Q_INVOKABLE void changePicture();
    // Sends the picture of the failed upload again.
    Q_INVOKABLE void retryUpload();
    // The name row: the one-line sheet, then GET "member/name/update" in the loading overlay.
    Q_INVOKABLE void changeName();
    // The mail row: the same with GET "member/mail/update"; the mail is not checked here.
    Q_INVOKABLE void changeMail();
    // The password row: the password sheet, saving the account's password.
    Q_INVOKABLE void changePassword();
    // The delete button: the password on the one-line sheet (hidden characters, the red
    // "delete" button), then the deletion in the loading overlay; success signs out and closes
    // the page.
    Q_INVOKABLE void deleteAccount();

    QCoro::Task<> runChangePicture();
    // Sends a picture (its Base64 text, taken by value: a retry passes the kept text, which the
    // start clears); a failure keeps it for retryUpload.
    void upload(QString base64);
    QCoro::Task<> runChangeName();
    QCoro::Task<> runChangeMail();
    QCoro::Task<> runDeleteAccount();

signals:
    void changed();
    void closeRequested();

private:
    QCoro::Task<> download();

    std::optional<QString> m_localPicture;
    // The picked copy m_localPicture is while its upload runs.
    Utils::PictureCopy m_pictureCopy;
    // The Base64 text of the picture whose upload failed; empty when none did.
    QString m_failedUpload;
};
