#include "device.h"

#include "deviceInfo.h"
#include "devicesLogging.h"
#include "jsonReader.h"
#include "preferences.h"
#include "request.h"
#include "resultData.h"
#include "utils.h"
#include "windowControl.h"

std::optional<Device> Device::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Device"));
    Device out;
    out.id = r.text(QStringLiteral("id"));
    out.name = r.text(QStringLiteral("name"));
    out.userName = r.text(QStringLiteral("userName"));
    out.branchName = r.text(QStringLiteral("branchName"));
    out.auth = r.text(QStringLiteral("auth"));
    out.code = r.text(QStringLiteral("code"));
    out.platform = r.index<DevicePlatform>(QStringLiteral("platform"));
    out.hasSpeaker = r.boolean(QStringLiteral("hasSpeaker"));
    out.useSearch = r.boolean(QStringLiteral("useSearch"));
    out.newOrderSpeaker = r.boolean(QStringLiteral("newOrderSpeaker"));
    out.branchMembers = r.list<BranchMember>(QStringLiteral("branchMembers"), &BranchMember::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return out;
}

QJsonObject Device::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("userName"), userName},
        {QStringLiteral("code"), code},
        {QStringLiteral("version"), version},
        {QStringLiteral("platform"), enumIndex(platform)},
        {QStringLiteral("hasSpeaker"), hasSpeaker},
        {QStringLiteral("useSearch"), useSearch},
        {QStringLiteral("newOrderSpeaker"), newOrderSpeaker},
    };
}

Device Device::getInfo()
{
    const DeviceInfo &info = DeviceInfo::instance();
    Device out;
    out.code = info.deviceCode();
    out.name = info.computerName();
    out.platform = DevicePlatform::windows;
    return out;
}

QCoro::Task<MyResult> Device::register_(Device device)
{
    const QUrl url = myUrl(QStringLiteral("device"));
    // The options are built apart from the co_await: GCC 12 mishandles braced temporaries there.
    RequestOptions options;
    options.data = device.toMap();
    options.requestType = HttpRequestType::post;
    co_return co_await Utils::request(url, options);
}

QCoro::Task<MyResult> Device::requestMembers(QString code)
{
    const QUrl url = myUrl(QStringLiteral("device/members"));
    RequestOptions options;
    options.data = QJsonObject{{QStringLiteral("code"), code}};
    options.requestType = HttpRequestType::post;
    options.returnError = true; // a 401 comes back as it is, without a new sign-in
    co_return co_await Utils::request(url, options);
}

bool Device::getFullScreen()
{
    Utils::state().setIsFullScreen(Preferences::instance().getBool(fullScreenKey, false));
    if (WindowControl::instance().isFullScreen() != Utils::state().isFullScreen())
        setFullScreen(Utils::state().isFullScreen());
    return Utils::state().isFullScreen();
}

void Device::saveFullScreen(bool value)
{
    if (!Preferences::instance().setBool(fullScreenKey, value))
        qCWarning(lcDevices) << "the full-screen preference could not be stored";
    setFullScreen(value);
}

void Device::setFullScreen(bool value)
{
    WindowControl &window = WindowControl::instance();
    if (value) {
        window.setTitleBarVisible(false);
        window.setFullScreen(true);
    } else {
        window.setFullScreen(false);
        const int side = qMax(0, window.screenMinSize() - windowedMargin);
        window.setSize(QSize(side, side));
        window.center();
        window.setTitleBarVisible(true);
    }
    Utils::state().setIsFullScreen(value);
}

std::optional<Device> dataToDevice(const MyResult &result, QString *error)
{
    return ResultData::one(result, Device{}, &Device::fromJson, error);
}

std::optional<QList<Device>> dataToDevices(const MyResult &result, QString *error)
{
    return ResultData::list<Device>(result, &Device::fromJson, error);
}
