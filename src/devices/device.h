#pragma once

#include "branchMember.h"
#include "deviceEnums.h"
#include "gadgetListModel.h"
#include "myResult.h"
#include "peerResult.h"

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
    static inline const QString verticalKey = QStringLiteral("isVertical");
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

    // The Base64 (standard alphabet, padded) of the code's UTF-8 bytes: what the pairing screen
    // shows as a QR code and the device screens look a device up by.
    QString qr() const;

    // The first role of a type; without one a new empty role of that type (BranchMember::onlyType,
    // not saved) is appended to branchMembers and returned, so each yields a role.
    BranchMember &waiter() { return roleOf(BranchMemberType::waiter); }
    BranchMember &chef() { return roleOf(BranchMemberType::chef); }
    BranchMember &manager() { return roleOf(BranchMemberType::manager); }
    BranchMember &kioskMember() { return roleOf(BranchMemberType::kiosk); }
    BranchMember &roleOf(BranchMemberType type);

    // POST "device" with toMap(). (register is a C++ keyword.)
    static QCoro::Task<MyResult> register_(Device device);
    // POST "device/members" with {"code"}: the roles of the device with that code (none without
    // data). A 401 comes back as it is, without a new sign-in.
    static QCoro::Task<Result<QList<BranchMember>>> requestMembers(QString code);
    // GET "device?&id=<id>": one device with its roles.
    static QCoro::Task<Result<Device>> requestItem(const QString &id);
    // GET "device/detail?&id=<id>": one device with its roles and their settings.
    static QCoro::Task<Result<Device>> requestDetail(const QString &id);
    // GET "device?qr=<qr>": the device whose code has this Base64 text (qr()).
    static QCoro::Task<Result<Device>> requestQr(const QString &qr);
    // GET "devices?masterId=..&branchId=..": the devices of a restaurant, of one branch or (no
    // branch: the text "null") of all.
    static QCoro::Task<Result<QList<Device>>> requestItems(const std::optional<QString> &branchId, const QString &masterId);
    // PUT "device?field=<field>" with toMap(): the service applies the named field ("userName",
    // "hasSpeaker", "newOrderSpeaker", "useSearch").
    QCoro::Task<MyResult> requestUpdate(const QString &field) const;
    // PUT "device/members/branch?deviceId=..&branchId=..": moves the device's roles to a branch.
    static QCoro::Task<MyResult> requestMembersBranchChange(const QString &deviceId, const QString &branchId);
    // GET "pos/raises?terminalId=..&branchId=..": the bank terminal's settlement data.
    static QCoro::Task<MyResult> requestPosSettlement(const QString &terminalId, const QString &branchId);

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

    // The installation's portrait-layout preference, mirrored in the process-wide flag
    // isVertical() (false until read). Stores it under "isVertical" and sets the flag (false
    // when it cannot be stored).
    static void saveVertical(bool value);
    // Reads "isVertical" (absent: false) into the flag and returns it.
    static bool getVertical();
    static bool isVertical();
};

// A reply's data as a device; without data the empty device.
std::optional<Device> dataToDevice(const MyResult &result, QString *error = nullptr);
// A reply's data as a list of devices; without data an empty list.
std::optional<QList<Device>> dataToDevices(const MyResult &result, QString *error = nullptr);
