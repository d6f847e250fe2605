/*
 * Holds one device for a screen and sends each edit to the service at once. start() resolves the
 * restaurant and branch from the parameters, then refresh() loads the device and took() puts it in
 * place. Role and branch edits send a request and then read the device again. The owner name and
 * the flags go the other way: save() writes the new value into m_device first, sends a copy, and
 * takes the change back if the request fails.
 */
#include "deviceDetailModel.h"

#include "branchMemberModel.h"
#include "dataProvider.h"
#include "devicesScreens.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "textEntrySheets.h"

#include <algorithm>

namespace {
// This order differs from the enum's own (chef 0, manager 1, kiosk 2, waiter 3), so a position
// here is not a type's number. none is left out, which is also how setRole() comes to refuse it.
const QList<BranchMemberType> roleOrder = {BranchMemberType::kiosk, BranchMemberType::manager, BranchMemberType::chef,
                                           BranchMemberType::waiter};

QString groupKeyOf(BranchMemberType type)
{
    switch (type) {
    case BranchMemberType::kiosk: return QStringLiteral("kiosk_app_description");
    case BranchMemberType::manager: return QStringLiteral("manager_app_description");
    case BranchMemberType::chef: return QStringLiteral("chef_app_description");
    case BranchMemberType::waiter: return QStringLiteral("waiter_app_description");
    case BranchMemberType::none: break;
    }
    return QString();
}
} // namespace

DeviceDetailModel::DeviceDetailModel(QObject *parent)
    : ViewModel(parent)
{
    m_device.platform = DevicePlatform::other;
}

QString DeviceDetailModel::title() const
{
    // An empty id means no device is loaded yet. The general heading then serves as the title and
    // the subtitle stays empty; once a device is held, its name takes the title and the heading
    // moves to the subtitle.
    if (m_device.id.isEmpty())
        return Lang::get(QStringLiteral("device_settings")).toUpper();
    return m_device.name.toUpper();
}

QString DeviceDetailModel::subTitle() const
{
    return m_device.id.isEmpty() ? QString() : Lang::get(QStringLiteral("device_settings"));
}

bool DeviceDetailModel::isPresent(BranchMemberType type) const
{
    // Being in the list is not enough, since an entry may be unsaved. The first entry of the type
    // decides.
    for (const BranchMember &role : m_device.branchMembers) {
        if (role.memberType == type)
            return role.isSaved;
    }
    return false;
}

QVariantList DeviceDetailModel::roles() const
{
    QVariantList out;
    // Rows come from the fixed order and not from the device's own roles, so a role the device
    // lacks still gets a row with its switch off. The "type" number is the one setRole() takes
    // back.
    for (BranchMemberType type : roleOrder) {
        BranchMember shown = BranchMember::onlyType(type);
        out.append(QVariantMap{{QStringLiteral("type"), int(type)},
                               {QStringLiteral("group"), Lang::get(groupKeyOf(type)).toUpper()},
                               {QStringLiteral("title"), shown.deviceTypeName()},
                               {QStringLiteral("icon"), BranchMemberModel::iconOf(type)},
                               {QStringLiteral("present"), isPresent(type)}});
    }
    return out;
}

void DeviceDetailModel::start()
{
    // The branches must be in place before the load answers, because took() looks up the branch
    // name in them. The signal between the two shows the restaurant while the device is still on
    // its way.
    init();
    emit changed();
    refresh();
}

void DeviceDetailModel::init()
{
    // Cleared first, so an unknown masterId leaves no restaurant and no branches of an earlier
    // one. The selection itself is not cleared here.
    m_master = Master();
    m_branches.clear();
    DataProvider *data = DataProvider::instance();
    const QList<Master> &masters = data->masters();
    const auto found = std::find_if(masters.begin(), masters.end(), [&](const Master &m) { return m.id == m_masterId; });
    if (found == masters.end())
        return;
    m_master = *found;
    m_branches = found->branches;
    // A sole branch wins over m_branchId, and m_selectFirstBranch, applied last, wins over both.
    // With branches A, B, C and branchId B the result is B, but with selectFirstBranch set as well
    // it is A. An id found in no branch changes nothing.
    if (m_branches.size() == 1) {
        m_selected = m_branches.first();
    } else if (!m_branchId.isEmpty()) {
        for (const Branch &b : std::as_const(m_branches)) {
            if (b.id == m_branchId)
                m_selected = b;
        }
    }
    // A restaurant without branches leaves the selection as it was.
    if (m_selectFirstBranch && !m_branches.isEmpty())
        m_selected = m_branches.first();
}

void DeviceDetailModel::refresh()
{
    // The held device's id, else the pairing text, else the device the screen was opened with.
    const QString heldId = m_device.id;
    const QString code = m_code;
    const QString openedId = m_deviceId;
    load(
        [heldId, code, openedId]() {
            // A device opened by its pairing text is loaded by that text once; after took() has
            // stored it, heldId is set and later reloads go by id. The values are copies, so the
            // request does not read the model.
            return !heldId.isEmpty() ? Device::requestItem(heldId)
                   : !code.isEmpty() ? Device::requestQr(code)
                                     : Device::requestItem(openedId);
        },
        [this](const Result<Device> &reply) { took(reply); });
}

void DeviceDetailModel::took(const Result<Device> &reply)
{
    // This also covers the reloads after a role or branch change, so a failure there closes the
    // page too. m_device keeps its former content.
    if (!reply.ok()) {
        emit closeRequested();
        // The message stays up after the page closed.
        Lifetime::deliver(Dialogs::instance().showInfoDialog(reply.message()), this, [] {});
        return;
    }
    m_device = reply.value();
    // With nothing selected yet, the first role tells which branch the device belongs to. The role
    // supplies only the id here, so the name is looked up among the restaurant's branches. A
    // selection already made is kept.
    if (!m_device.branchMembers.isEmpty() && m_selected.id.isEmpty() && !m_branches.isEmpty()) {
        m_selected.id = m_device.branchMembers.first().branchId;
        for (const Branch &b : std::as_const(m_branches)) {
            if (b.id == m_selected.id)
                m_selected.name = b.name;
        }
    }
    emit changed();
}

void DeviceDetailModel::setRole(int type, bool on)
{
    // The number comes from QML, so none and values outside the enum are turned away here, as is a
    // switch flipped while a request is running.
    if (busy() || !roleOrder.contains(BranchMemberType(type)))
        return;
    Lifetime::deliver(changeRole(BranchMemberType(type), on), this, [] {});
}

QCoro::Task<> DeviceDetailModel::changeRole(BranchMemberType type, bool on)
{
    // A reference into m_device: the held role changes before the request goes out. No undo is
    // needed, since the reload below replaces the whole device.
    BranchMember &role = m_device.roleOf(type);
    role.branchId = m_selected.id;
    role.deviceId = m_device.id;
    // Taking a role away is an update of its deviceId field to an empty text.
    if (!on)
        role.deviceId.clear();
    // The request works on a copy, because a load finishing meanwhile would replace m_device and
    // leave the reference dangling.
    const BranchMember sent = role;
    RequestCall call = [sent, on]() { return on ? sent.requestCreate() : sent.requestUpdate(QStringLiteral("deviceId")); };
    auto saving = whileBusy(showLoadingWithRequest(call));
    const auto saved = co_await std::move(saving);
    if (!saved)
        co_return;
    // Whatever the outcome, the switches show the roles as the service now has them.
    refresh();
}

void DeviceDetailModel::chooseBranch()
{
    if (busy())
        return;
    Lifetime::deliver(changeBranch(), this, [] {});
}

QCoro::Task<> DeviceDetailModel::changeBranch()
{
    auto asked = whileBusy(DeviceAdminHost::instance().chooseBranch(m_masterId, m_branches, m_selected.id));
    const auto answer = co_await std::move(asked);
    // The outer value is missing when the wait was cut short, the inner one when no branch was
    // chosen.
    if (!answer || !*answer)
        co_return;
    const Branch chosen = **answer;
    // Without a role there is nothing to move at the service, so the choice is only a local
    // selection and no request is sent.
    const bool holdsRole = std::any_of(roleOrder.begin(), roleOrder.end(), [&](BranchMemberType t) { return isPresent(t); });
    if (!holdsRole || chosen.id == m_selected.id) {
        m_selected = chosen;
        emit changed();
        co_return;
    }
    YesNoDialogOptions options;
    options.note = Lang::get(QStringLiteral("change_branch_in_device"));
    options.yesBtnTitle = Lang::get(QStringLiteral("change"));
    const QString deviceId = m_device.id;
    RequestCall call = [deviceId, id = chosen.id]() { return Device::requestMembersBranchChange(deviceId, id); };
    auto moving = confirmAndSend(options, call);
    const std::optional<bool> moved = co_await std::move(moving);
    if (!moved || !*moved)
        co_return;
    // The selection moves only after the service has moved the roles, so declining or failing
    // leaves the former branch shown.
    m_selected = chosen;
    emit changed();
    refresh();
}

void DeviceDetailModel::createBranch()
{
    const QUrl editor = DeviceAdminHost::instance().branchEditor();
    if (editor.isEmpty())
        return;
    // Other pages can be pushed from this screen too; the flag lets returned() react only to the
    // branch editor.
    m_editingBranch = true;
    push(editor, {{QStringLiteral("branchId"), QString()},
                  {QStringLiteral("masterId"), m_masterId},
                  {QStringLiteral("isNew"), true}});
}

void DeviceDetailModel::returned()
{
    if (!m_editingBranch)
        return;
    m_editingBranch = false;
    // If the restaurant had no branch and DataProvider now lists the new one, the sole-branch rule
    // in init() selects it.
    init();
    emit changed();
}

void DeviceDetailModel::editOwner()
{
    if (busy())
        return;
    Lifetime::deliver(changeOwner(), this, [] {});
}

QCoro::Task<> DeviceDetailModel::changeOwner()
{
    TextFieldModalOptions options;
    options.text = m_device.userName;
    auto asked = whileBusy(
        textFieldModal(Lang::get(QStringLiteral("device_owner_name")), Lang::get(QStringLiteral("device_owner")), options));
    const auto typed = co_await std::move(asked);
    if (!typed || !*typed)
        co_return;
    // One accessor serves for reading the former text, writing the new one and putting the old one
    // back.
    Text field = [](Device &d) -> QString & { return d.userName; };
    Send send = [](const Device &d) { return d.requestUpdate(QStringLiteral("userName")); };
    ReadBack readBack = [](Device &d, const MyResult &reply) {
        const std::optional<Device> read = dataToDevice(reply);
        // A reply without a payload reads as the empty device, so the id is checked before its
        // empty name could replace the typed one.
        if (read && read->id == d.id && !read->id.isEmpty())
            d.userName = read->userName;
    };
    auto saving = saveText(**typed, field, send, readBack);
    co_await std::move(saving);
}

QCoro::Task<bool> DeviceDetailModel::saveDeviceFlag(QString field, bool value)
{
    // Any name other than the first two selects useSearch. The same text also names the field in
    // the request, so both must mean the same member.
    bool Device::*member = field == QLatin1String("hasSpeaker")        ? &Device::hasSpeaker
                           : field == QLatin1String("newOrderSpeaker") ? &Device::newOrderSpeaker
                                                                       : &Device::useSearch;
    Apply apply = [member](Device &d, bool v) { d.*member = v; };
    Send send = [field](const Device &d) { return d.requestUpdate(field); };
    ReadBack readBack = [member](Device &d, const MyResult &reply) {
        // The reply's device decides, when it is this device.
        const std::optional<Device> read = dataToDevice(reply);
        if (read && read->id == d.id && !read->id.isEmpty())
            d.*member = (*read).*member;
    };
    auto saving = saveSwitch(value, apply, send, readBack);
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void DeviceDetailModel::setHasSpeaker(bool value)
{
    Lifetime::deliver(saveDeviceFlag(QStringLiteral("hasSpeaker"), value), this, [](bool) {});
}

void DeviceDetailModel::setNewOrderSpeaker(bool value)
{
    Lifetime::deliver(saveDeviceFlag(QStringLiteral("newOrderSpeaker"), value), this, [](bool) {});
}

QCoro::Task<bool> DeviceDetailModel::saveSwitch(bool value, Apply apply, Send send, ReadBack readBack)
{
    // A switch only ever asks for the other value: the former one is its opposite.
    Change change = [apply, value](Device &d) { apply(d, value); };
    // If switching false to true fails, this puts false back.
    Change undo = [apply, value](Device &d) { apply(d, !value); };
    auto saving = save(std::move(change), std::move(undo), std::move(send), std::move(readBack));
    const bool saved = co_await std::move(saving);
    co_return saved;
}

QCoro::Task<bool> DeviceDetailModel::saveText(QString value, Text field, Send send, ReadBack readBack)
{
    // Read before the change, as undo needs it. An unchanged text also returns false, so false
    // does not always mean a failure.
    const QString former = field(m_device);
    if (former == value)
        co_return false;
    Change change = [field, value](Device &d) { field(d) = value; };
    Change undo = [field, former](Device &d) { field(d) = former; };
    auto saving = save(std::move(change), std::move(undo), std::move(send), std::move(readBack));
    const bool saved = co_await std::move(saving);
    co_return saved;
}

QCoro::Task<bool> DeviceDetailModel::save(Change change, Change undo, Send send, ReadBack readBack)
{
    change(m_device);
    emit changed();
    // Copied after the change, so the request carries the new value and is not affected by edits
    // made while it runs.
    const Device sent = m_device;
    RequestCall call = [sent, send]() { return send(sent); };
    auto saving = whileBusy(showLoadingWithRequest(call));
    const auto saved = co_await std::move(saving);
    if (!saved)
        co_return false;
    if (*saved) {
        if (readBack)
            readBack(m_device, **saved);
    } else {
        // Undo works on the device as it is now and not on the copy sent, so other values changed
        // meanwhile are kept.
        undo(m_device);
    }
    emit changed();
    co_return bool(*saved);
}
