#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// Where a picked picture comes from, as the image action sheet offers it.
enum class ImageSource { camera, gallery };

// Lets the user choose one picture.
class ImagePicker
{
public:
    virtual ~ImagePicker() = default;

    // The chosen file's path; nothing when the user cancelled or the picker failed.
    virtual QCoro::Task<std::optional<QString>> pickImage(ImageSource source) = 0;

    // The installed picker, or the desktop's file-dialog picker (ImagePickRequest) when none is
    // installed.
    static ImagePicker &instance();
    // Installs a picker (not owned); null goes back to the desktop's.
    static void install(ImagePicker *picker);
};

// The desktop's picker: a request that the window's file dialog answers. The window holds one
// ImagePickerHost (a QML FileDialog bound to this object): it attaches itself when it is
// created, opens its dialog on opened(), and answers with accept(file) or cancel(). Without an
// attached host every pick gives nothing at once and the log says why. One pick is open at a
// time; a second one while the dialog is open gives nothing (logged as well).
class ImagePickRequest : public QObject, public ImagePicker
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(bool camera READ camera NOTIFY pendingChanged)

public:
    static ImagePickRequest *instance();
    // QML takes the shared instance.
    static ImagePickRequest *create(QQmlEngine *, QJSEngine *) { return instance(); }

    QCoro::Task<std::optional<QString>> pickImage(ImageSource source) override;

    bool pending() const { return m_pending; }
    // The open pick asks for a camera picture (the desktop offers the file dialog for both).
    bool camera() const { return m_source == ImageSource::camera; }
    bool hosted() const { return m_hosts > 0; }

    Q_INVOKABLE void attach();
    Q_INVOKABLE void detach();
    // The dialog's answer: a local file, or cancel.
    Q_INVOKABLE void accept(const QUrl &file);
    Q_INVOKABLE void cancel();

signals:
    // The host opens its file dialog.
    void opened();
    void pendingChanged();
    void finished();

private:
    explicit ImagePickRequest(QObject *parent = nullptr);
    void finish(const QString &path);

    int m_hosts = 0;
    bool m_pending = false;
    bool m_done = false;
    ImageSource m_source = ImageSource::gallery;
    QString m_result;
};
