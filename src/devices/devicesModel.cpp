/*
 * Turns a restaurant's devices into list rows and leads from a row or a scanned pairing text to
 * the device detail. A finished load goes through setDevices, which replaces the devices and the
 * rows together, so a row's index also finds its device in open(). The sheet and scanner steps are
 * coroutines that wait through Lifetime::whileAlive and end early when their object is gone.
 * DevicesModel asks for the detail by signal, while DevicesEntry opens its routes through the
 * navigator.
 */
#include "devicesModel.h"

#include "dataProvider.h"
#include "deviceHub.h"
#include "devicesScreens.h"
#include "dialogs.h"
#include "lang.h"
#include "navigator.h"
#include "overlayBridge.h"

#include <chrono>
#include <qcoro/qcorotimer.h>

namespace {
const QString sheetUrl = QStringLiteral("qrc:/Vurn/Devices/qml/DevicesBranchSheet.qml");
const QString clearWord = QStringLiteral("clear");

// The branches of a restaurant as the member's list holds them; the default restaurant's when
// the id is not in it.
QList<Branch> branchesOf(const QString &masterId)
{
    DataProvider *data = DataProvider::instance();
    for (const Master &m : data->masters()) {
        if (m.id == masterId)
            return m.branches;
    }
    return data->defaultMaster().branches;
}
} // namespace

BranchFilterAnswer BranchFilterAnswer::of(const QString &word, const QList<Branch> &branches)
{
    if (word.isEmpty())
        return {};
    if (word == clearWord)
        return {Kind::clear, {}};
    BranchFilterAnswer answer{Kind::chosen, {}};
    // The answer follows the word's order, not the list's: "b7,x,,b2" with branches b2 and b7
    // gives b7, then b2. The unknown x matches nothing and the empty part is skipped.
    for (const QString &id : word.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const Branch &b : branches) {
            if (b.id == id)
                answer.branches.append(b);
        }
    }
    // A chosen answer therefore holds at least one branch, which filterBranches relies on when it
    // takes the first.
    if (answer.branches.isEmpty())
        return {};
    return answer;
}

// The branches come by value because the coroutine needs them again after the sheet has closed,
// when a caller's list may be gone.
QCoro::Task<BranchFilterAnswer> devicesBranchFilter(QList<Branch> branches)
{
    QVariantList rows;
    for (const Branch &b : std::as_const(branches))
        rows.append(QVariantMap{{QStringLiteral("id"), b.id}, {QStringLiteral("name"), b.name}});
    auto asked = OverlayBridge::instance()->ask(sheetUrl, QVariantMap{{QStringLiteral("rows"), rows}}, true);
    const QString word = co_await std::move(asked);
    co_return BranchFilterAnswer::of(word, branches);
}

DevicesModel::DevicesModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<DeviceRow>(this))
{
}

// Only stores and announces the id; the rows stay those of the former restaurant until refresh()
// runs.
void DevicesModel::setMasterId(const QString &id)
{
    if (m_masterId == id)
        return;
    m_masterId = id;
    emit masterIdChanged();
}

QString DevicesModel::platformName(DevicePlatform platform)
{
    switch (platform) {
    case DevicePlatform::android: return QStringLiteral("Android");
    case DevicePlatform::iOS: return QStringLiteral("IOS");
    case DevicePlatform::macOS: return QStringLiteral("MacOS");
    case DevicePlatform::windows: return QStringLiteral("Windows");
    case DevicePlatform::web: return QStringLiteral("Web");
    case DevicePlatform::other: break;
    }
    return QStringLiteral("Other");
}

QString DevicesModel::titleOf(const Device &device, const QString &currentCode)
{
    // Trimming only tests for a blank name: "  " falls back to the computer name, while " Ana" is
    // shown with its space.
    QString title = device.userName.trimmed().isEmpty() ? device.name : device.userName;
    // Two empty codes would compare equal, so without the first test a device lacking a code would
    // pass for this installation while its own code is still empty.
    if (!device.code.isEmpty() && device.code == currentCode)
        title += QStringLiteral(" (Current)");
    return title;
}

void DevicesModel::setDevices(const QList<Device> &devices)
{
    m_devices = devices;
    QList<DeviceRow> rows;
    rows.reserve(devices.size());
    const QString current = DeviceHub::instance()->device().code;
    for (const Device &d : devices)
        rows.append({d.id, titleOf(d, current), d.branchName, platformName(d.platform), !d.code.isEmpty() && d.code == current});
    // Rows that read the same stay as they are: the list keeps its place on a reload.
    m_rows->setRecords(rows);
    // Comes after the rows are set, because empty reads their count when listeners ask again.
    emit rowsChanged();
}

void DevicesModel::refresh(const QString &branchId)
{
    // The newest branch chosen wins (the base drops an older reply).
    const std::optional<QString> branch = branchId.isEmpty() ? std::nullopt : std::optional<QString>(branchId);
    // The restaurant's id is copied into the request, so a setMasterId during the load does not
    // alter it.
    load([branch, masterId = m_masterId] { return Device::requestItems(branch, masterId); },
         [this](const Result<QList<Device>> &reply) {
             if (!reply.ok()) {
                 // Clears first, so that rows of an earlier branch or restaurant do not stand
                 // behind the error message.
                 setDevices({});
                 Dialogs::instance().showInfoDialog(reply.message());
                 return;
             }
             setDevices(reply.value());
         });
}

void DevicesModel::filter()
{
    Lifetime::deliver(filterBranches(), this, [] {});
}

QCoro::Task<> DevicesModel::filterBranches()
{
    auto asked = devicesBranchFilter(branchesOf(m_masterId));
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer)
        co_return;
    // None and clear both pass an empty id, which loads every branch. Of several chosen branches
    // only the first counts: b7 and b2 load b7 alone.
    refresh(answer->kind == BranchFilterAnswer::Kind::chosen ? answer->branches.first().id : QString());
}

void DevicesModel::open(int index)
{
    // The index comes from the view and may be -1, or past the end once a reload has shortened the
    // list.
    if (index < 0 || index >= m_devices.size())
        return;
    emit detailRequested(QVariantMap{{QStringLiteral("deviceId"), m_devices.at(index).id},
                                     {QStringLiteral("masterId"), m_masterId},
                                     {QStringLiteral("selectFirstBranch"), false}});
}

void DevicesModel::addDevice()
{
    Lifetime::deliver(scanDevice(), this, [] {});
}

QCoro::Task<> DevicesModel::scanDevice()
{
    auto scanned = DeviceScanner::instance().scan();
    const auto code = co_await Lifetime::whileAlive(this, std::move(scanned));
    // There are two layers: the outer is empty when the model is gone, the inner when the scan
    // gave no text. Past this test **code can be read.
    if (!code || !*code)
        co_return;
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(DeviceScreens::scanSettleMs));
    // The model can also go away during the pause, so its lifetime is checked again before the
    // signal.
    const bool alive = co_await Lifetime::whileAlive(this, std::move(pause));
    if (!alive)
        co_return;
    emit detailRequested(QVariantMap{{QStringLiteral("code"), **code},
                                     {QStringLiteral("masterId"), m_masterId},
                                     {QStringLiteral("selectFirstBranch"), true}});
}

void DevicesModel::detailClosed(const QString &answer)
{
    // Reloading without a branch id also drops a branch filter that was in effect.
    if (answer == QLatin1String("refresh"))
        refresh();
}

DevicesEntry::DevicesEntry(QObject *parent)
    : ViewModel(parent)
{
}

void DevicesEntry::openDevices()
{
    const Master master = DataProvider::instance()->defaultMaster();
    Navigator::instance().open(Routes::devices, {{QStringLiteral("masterId"), master.id}});
}

void DevicesEntry::scan()
{
    Lifetime::deliver(scanDevice(), this, [] {});
}

QCoro::Task<> DevicesEntry::scanDevice()
{
    auto scanned = DeviceScanner::instance().scan();
    const auto code = co_await Lifetime::whileAlive(this, std::move(scanned));
    if (!code || !*code)
        co_return;
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(DeviceScreens::scanSettleMs));
    const bool alive = co_await Lifetime::whileAlive(this, std::move(pause));
    if (!alive)
        co_return;
    // Read only after the scan and the pause, so the restaurant is the default one at the moment
    // of opening.
    const Master master = DataProvider::instance()->defaultMaster();
    // One branch b1 gives "b1"; none or three give "", so first() is not called on an empty list.
    const QString branchId = master.branches.size() == 1 ? master.branches.first().id : QString();
    Navigator::instance().open(Routes::deviceDetail, {{QStringLiteral("code"), **code},
                                                      {QStringLiteral("masterId"), master.id},
                                                      {QStringLiteral("branchId"), branchId}});
}
