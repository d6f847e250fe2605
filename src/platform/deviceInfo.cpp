/*
 * Gives access to the machine's identity through one replaceable object. instance() looks up the
 * installed implementation on every call, so install() takes effect from the next call, while
 * references fetched earlier still point to the previous one.
 */
#include "deviceInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace {
class SystemDeviceInfo final : public DeviceInfo
{
public:
    QString deviceCode() const override
    {
#if defined(Q_OS_LINUX)
        // The first file with a well-formed id wins; when neither has one, Qt's own machine id is
        // used below.
        for (const QString &path : {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")}) {
            const QString id = readMachineId(path);
            if (!id.isEmpty())
                return id;
        }
#endif
        return QString::fromLatin1(QSysInfo::machineUniqueId());
    }

    QString computerName() const override { return QSysInfo::machineHostName(); }
};

DeviceInfo *&installedInfo()
{
    static DeviceInfo *info = nullptr;
    return info;
}
} // namespace

DeviceInfo &DeviceInfo::instance()
{
    if (auto *info = installedInfo())
        return *info;
    static SystemDeviceInfo system;
    return system;
}

void DeviceInfo::install(DeviceInfo *info)
{
    installedInfo() = info;
}

QString DeviceInfo::readMachineId(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString id = QString::fromLatin1(file.readLine(256)).trimmed();
    // Anything but exactly 32 hexadecimal digits is refused, so a file holding "uninitialized"
    // counts as having no id.
    static const QRegularExpression shape(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return shape.match(id).hasMatch() ? id : QString();
}
