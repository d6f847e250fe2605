/*
 * Lets a coroutine wait for a picture that a host in the window supplies. pickImage records the
 * request, emits opened and suspends until finished; accept, cancel and the last detach all answer
 * through finish. One request is open at a time, and its state lives in the shared members.
 */
#include "imagePicker.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

Q_LOGGING_CATEGORY(lcImagePicker, "vurn.platform.imagepicker")

namespace {
ImagePicker *&installedPicker()
{
    static ImagePicker *picker = nullptr;
    return picker;
}
} // namespace

ImagePicker &ImagePicker::instance()
{
    if (auto *picker = installedPicker())
        return *picker;
    return *ImagePickRequest::instance();
}

void ImagePicker::install(ImagePicker *picker)
{
    installedPicker() = picker;
}

ImagePickRequest::ImagePickRequest(QObject *parent)
    : QObject(parent)
{
}

ImagePickRequest *ImagePickRequest::instance()
{
    static ImagePickRequest *request = [] {
        auto *r = new ImagePickRequest;
        // Without this the QML engine could take ownership and delete an object that C++ still
        // uses.
        QQmlEngine::setObjectOwnership(r, QQmlEngine::CppOwnership);
        return r;
    }();
    return request;
}

QCoro::Task<std::optional<QString>> ImagePickRequest::pickImage(ImageSource source)
{
    // Nothing can answer without a file dialog in the window: the pick ends at once, as if
    // cancelled, and the log says why.
    if (!hosted()) {
        qCWarning(lcImagePicker) << "no picture can be picked: the window holds no file dialog (ImagePickerHost)";
        co_return std::nullopt;
    }
    if (m_pending) {
        qCWarning(lcImagePicker) << "a picture is already being picked; the second pick gives nothing";
        co_return std::nullopt;
    }
    m_pending = true;
    m_done = false;
    m_source = source;
    m_result.clear();
    emit pendingChanged();
    emit opened();
    // The host may answer at once (inside opened()).
    if (!m_done)
        co_await qCoro(this, &ImagePickRequest::finished);
    // Copied before pendingChanged goes out, since a handler may start a new pick that overwrites
    // the member.
    const QString path = m_result;
    m_pending = false;
    m_result.clear();
    emit pendingChanged();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

void ImagePickRequest::attach()
{
    ++m_hosts;
}

void ImagePickRequest::detach()
{
    if (m_hosts > 0)
        --m_hosts;
    // With no host left nobody could answer, so a waiting pick is ended here.
    if (!hosted())
        cancel();
}

void ImagePickRequest::accept(const QUrl &file)
{
    // A URL that is not a local file gives an empty path, which the pick reports as cancelled.
    finish(file.isLocalFile() ? file.toLocalFile() : QString());
}

void ImagePickRequest::cancel()
{
    finish(QString());
}

void ImagePickRequest::finish(const QString &path)
{
    // The first answer wins: m_pending may still be true after it, so m_done is what turns away a
    // cancel that follows an accept.
    if (!m_pending || m_done)
        return;
    m_done = true;
    m_result = path;
    emit finished();
}
