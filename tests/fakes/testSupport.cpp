#include "testSupport.h"

#include "appSettings.h"
#include "folders.h"
#include "lang.h"
#include "preferences.h"
#include "utils.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace TestSupport {

namespace {
QCoro::Task<> driveVoid(QCoro::Task<> task, std::shared_ptr<detail::Slot<bool>> slot)
{
    co_await std::move(task);
    slot->value = true;
    slot->done = true;
    if (slot->loop)
        slot->loop->quit();
}
} // namespace

bool await(QCoro::Task<> task, int timeoutMs)
{
    auto slot = std::make_shared<detail::Slot<bool>>();
    QEventLoop loop;
    slot->loop = &loop;
    driveVoid(std::move(task), slot);
    if (!slot->done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    slot->loop = nullptr;
    return slot->done;
}

QJsonObject withKey(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

void isolate()
{
    freshState();
    static QTemporaryDir root;
    Folders::setRoot(root.path());
    Preferences::useMemory();
    Lang::initializeI18n();
    // A map shown by a test never asks the internet's tile servers: without a tile address it
    // draws its grid; a test that wants tiles points it at a FakeTileServer.
    AppSettings::instance().mapTileUrl.clear();
}

void freshState()
{
    static AppState *own = nullptr;
    if (!own)
        own = new AppState(nullptr);
    if (&AppState::current() != own)
        AppState::install(own);
    // Every property back to the value of a new state, each change told as the program would.
    const AppState defaults(nullptr);
    const QMetaObject *meta = own->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        property.write(own, property.read(&defaults));
    }
    // The tests run in Mongolian unless they choose otherwise.
    own->setLangCode(QStringLiteral("mn"));
    // No token repair, the system's process launcher and the system clock: a test that wants
    // another installs it.
    own->setTokenRepairer(nullptr);
    own->setProcessLauncher(nullptr);
    own->setTimeSource(nullptr);
}

void useBaseUrl(const QString &baseUrl)
{
    AppSettings::instance().baseUrl = baseUrl;
}

QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList pictureCopies()
{
    return QDir(Folders::temporary()).entryList({QStringLiteral("vurn-picture-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace TestSupport
