#pragma once

#include "branchMember.h"
#include "deviceEnums.h"
#include "gadgetListModel.h"
#include "myResult.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>

// One installation of the program as the service knows it, with its roles.
struct Device
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString userName MEMBER userName)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QString auth MEMBER auth)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(DeviceEnums::DevicePlatform platform MEMBER platform)
    Q_PROPERTY(bool hasSpeaker MEMBER hasSpeaker)
    Q_PROPERTY(bool useSearch MEMBER useSearch)
    Q_PROPERTY(bool newOrderSpeaker MEMBER newOrderSpeaker)
    // A list QML reads (a QList of records is not one).
    Q_PROPERTY(QVariantList branchMembers READ branchMembersList)

public:
    QVariantList branchMembersList() const { return toVariantList(branchMembers); }
    // The program's version as it registers itself.
    static inline const QString programVersion = QStringLiteral(VURN_APP_VERSION);
    // The window preference.
    static inline const QString fullScreenKey = QStringLiteral("isFullScreen");
    // The window's side margin in windowed mode, in logical pixels.
    static constexpr int windowedMargin = 56;

    QString id;
    QString name;        // the computer name
    QString userName;    // the name an administrator gives the device
    QString branchName;
    QString auth;        // the pairing code the service gives an unpaired device
    QString code;        // this installation's identity: the machine id
    QString version;     // not read; set before registering
    DevicePlatform platform = DevicePlatform::other;
    bool hasSpeaker = false;
    bool useSearch = false;
    bool newOrderSpeaker = false;
    QList<BranchMember> branchMembers;

    // Required: "id", "name", "userName", "branchName", "auth", "code" (texts), "platform"
    // (index), "hasSpeaker", "useSearch", "newOrderSpeaker" (booleans); "branchMembers" missing
    // or null: none. "version" is not read.
    friend bool operator==(const Device &, const Device &) = default;

    static std::optional<Device> fromJson(const QJsonObject &json, QString *error = nullptr);
    // {"id", "name", "userName", "code", "version", "platform" (index), "hasSpeaker",
    // "useSearch", "newOrderSpeaker"}.
    QJsonObject toMap() const;

    // This computer as a device: the machine id as its code, the host name as its name, platform
    // windows, every other text empty, flags false, no roles.
    static Device getInfo();

    // POST "device" with toMap(). (register is a C++ keyword.)
    static QCoro::Task<MyResult> register_(Device device);
    // POST "device/members" with {"code"}: the roles of the device with that code. A 401 comes
    // back as it is, without a new sign-in.
    static QCoro::Task<MyResult> requestMembers(QString code);

    // The installation's full-screen preference, mirrored in Utils::state().isFullScreen().
    // Reads "isFullScreen" (absent: false) into the flag, applies it when the window's state
    // differs, and returns it.
    static bool getFullScreen();
    // Stores the value, applies it and sets the flag.
    static void saveFullScreen(bool value);
    // Applies the value: true hides the title bar and makes the window full screen; false leaves
    // full screen and makes the window a centred square whose side is the screen's smaller safe
    // side less 56, with a normal title bar. Sets the flag.
    static void setFullScreen(bool value);
};

// A reply's data as a device; without data the empty device.
std::optional<Device> dataToDevice(const MyResult &result, QString *error = nullptr);
// A reply's data as a list of devices; without data an empty list.
std::optional<QList<Device>> dataToDevices(const MyResult &result, QString *error = nullptr);
