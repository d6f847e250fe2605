/*
 * Turns device records into JSON and back, sends the device requests, and applies the window and
 * layout preferences. Replies pass through the dataTo... functions, which hand Device::fromJson to
 * ResultData, so the checks on a record's fields sit in one place. Requests that carry a device
 * use toMap for their body. The full-screen state is kept in three places, the stored preference,
 * the window and Utils::state(), while the portrait flag lives in this process and is filled from
 * the preferences by getVertical.
 */
#include "device.h"

#include "deviceInfo.h"
#include "devicesLogging.h"
#include "jsonReader.h"
#include "preferences.h"
#include "recordCall.h"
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
    // The reads above run without a check of their own; this one test decides for the whole
    // record, so a caller gets a complete device or nullopt, not a half-filled one.
    if (!r.report(error))
        return std::nullopt;
    return out;
}

// Leaves out branchName, auth and branchMembers, so a role changed in memory does not travel with
// register_ or requestUpdate.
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

// The version stays empty here and register_ sends it as it finds it, so the caller fills it in
// between.
Device Device::getInfo()
{
    const DeviceInfo &info = DeviceInfo::instance();
    Device out;
    out.code = info.deviceCode();
    out.name = info.computerName();
    out.platform = DevicePlatform::windows;
    return out;
}

// Takes the device by value: the coroutine keeps its own copy while it is suspended, when the
// caller's may already be gone.
QCoro::Task<MyResult> Device::register_(Device device)
{
    const QUrl url = myUrl(QStringLiteral("device"));
    // The options are built apart from the co_await: GCC 12 mishandles braced temporaries there.
    RequestOptions options;
    options.data = device.toMap();
    options.requestType = HttpRequestType::post;
    co_return co_await Utils::request(url, options);
}

QString Device::qr() const
{
    // A code "abc" gives "YWJj". Base64 output is plain ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(code.toUtf8().toBase64());
}

// The reference points into branchMembers, so edits through it change this device. A later call
// may append and move the list's storage: don't hold the result of waiter() across a first call of
// chef().
BranchMember &Device::roleOf(BranchMemberType type)
{
    for (BranchMember &role : branchMembers) {
        if (role.memberType == type)
            return role;
    }
    branchMembers.append(BranchMember::onlyType(type));
    return branchMembers.last();
}

namespace {
QCoro::Task<Result<Device>> requestOne(const QString &path, const QString &query)
{
    return Utils::requestRecord<Device>(myUrl(path, query), {}, [](const MyResult &r, QString *why) { return dataToDevice(r, why); });
}
} // namespace

QCoro::Task<Result<Device>> Device::requestItem(const QString &id)
{
    return requestOne(QStringLiteral("device"), QLatin1Char('&') + queryOf({{QStringLiteral("id"), id}}));
}

QCoro::Task<Result<Device>> Device::requestDetail(const QString &id)
{
    return requestOne(QStringLiteral("device/detail"), QLatin1Char('&') + queryOf({{QStringLiteral("id"), id}}));
}

QCoro::Task<Result<Device>> Device::requestQr(const QString &qr)
{
    return requestOne(QStringLiteral("device"), queryOf({{QStringLiteral("qr"), qr}}));
}

QCoro::Task<Result<QList<Device>>> Device::requestItems(const std::optional<QString> &branchId, const QString &masterId)
{
    // Only an absent branch becomes the text "null"; a branch id that is present but empty is
    // passed on empty.
    const QString query = queryOf({{QStringLiteral("masterId"), masterId},
                                   {QStringLiteral("branchId"), branchId.value_or(QStringLiteral("null"))}});
    return Utils::requestRecord<QList<Device>>(myUrl(QStringLiteral("devices"), query), {},
                                               [](const MyResult &r, QString *why) { return dataToDevices(r, why); });
}

QCoro::Task<MyResult> Device::requestUpdate(const QString &field) const
{
    RequestOptions options;
    // This is not a coroutine, so the body is a snapshot taken at the call; later edits to the
    // device are not sent.
    options.data = toMap();
    options.requestType = HttpRequestType::put;
    return Utils::request(myUrl(QStringLiteral("device"), queryOf({{QStringLiteral("field"), field}})), options);
}

QCoro::Task<MyResult> Device::requestMembersBranchChange(const QString &deviceId, const QString &branchId)
{
    RequestOptions options;
    options.requestType = HttpRequestType::put;
    const QString query = queryOf({{QStringLiteral("deviceId"), deviceId}, {QStringLiteral("branchId"), branchId}});
    return Utils::request(myUrl(QStringLiteral("device/members/branch"), query), options);
}

QCoro::Task<MyResult> Device::requestPosSettlement(const QString &terminalId, const QString &branchId)
{
    const QString query = queryOf({{QStringLiteral("terminalId"), terminalId}, {QStringLiteral("branchId"), branchId}});
    return Utils::request(myUrl(QStringLiteral("pos/raises"), query), {});
}

QCoro::Task<Result<QList<BranchMember>>> Device::requestMembers(QString code)
{
    RequestOptions options;
    options.data = QJsonObject{{QStringLiteral("code"), code}};
    options.requestType = HttpRequestType::post;
    options.returnError = true; // a 401 comes back as it is, without a new sign-in
    return Utils::requestRecord<QList<BranchMember>>(myUrl(QStringLiteral("device/members")), options,
                                                     [](const MyResult &r, QString *why) { return dataToBranchMembers(r, why); });
}

bool Device::getFullScreen()
{
    Utils::state().setIsFullScreen(Preferences::instance().getBool(fullScreenKey, false));
    // A window already in the stored state is left alone, since setFullScreen(false) would resize
    // and centre it again.
    if (WindowControl::instance().isFullScreen() != Utils::state().isFullScreen())
        setFullScreen(Utils::state().isFullScreen());
    return Utils::state().isFullScreen();
}

void Device::saveFullScreen(bool value)
{
    // A failed store is only logged and the window still changes; the next getFullScreen goes back
    // to whatever the preferences hold.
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
        // Full screen is left first, so that the size and position below apply to the ordinary
        // window.
        window.setFullScreen(false);
        // A smaller side of 1080 gives 1024; one below the margin, such as 40, gives 0 instead of
        // a negative size.
        const int side = qMax(0, window.screenMinSize() - windowedMargin);
        window.setSize(QSize(side, side));
        window.center();
        window.setTitleBarVisible(true);
    }
    Utils::state().setIsFullScreen(value);
}

namespace {
// One flag for the whole process, created on first use and false until getVertical or saveVertical
// sets it.
bool &verticalFlag()
{
    static bool flag = false;
    return flag;
}
} // namespace

void Device::saveVertical(bool value)
{
    if (Preferences::instance().setBool(verticalKey, value)) {
        verticalFlag() = value;
    } else {
        qCWarning(lcDevices) << "the portrait-layout preference could not be stored";
        // Unlike saveFullScreen, a failed store drops the requested value: the flag becomes false
        // even if it was true before.
        verticalFlag() = false;
    }
}

bool Device::getVertical()
{
    verticalFlag() = Preferences::instance().getBool(verticalKey, false);
    return verticalFlag();
}

// Reads the flag without touching the preferences, so getVertical has to run once at start for a
// stored true to show here.
bool Device::isVertical()
{
    return verticalFlag();
}

// A result that holds a value does not prove a device was found: a reply without data gives
// Device{}, recognisable by its empty id.
std::optional<Device> dataToDevice(const MyResult &result, QString *error)
{
    return ResultData::one(result, Device{}, &Device::fromJson, error);
}

std::optional<QList<Device>> dataToDevices(const MyResult &result, QString *error)
{
    return ResultData::list<Device>(result, &Device::fromJson, error);
}
