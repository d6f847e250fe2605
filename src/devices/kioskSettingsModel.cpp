/*
 * Backs the kiosk rows of the device detail without keeping values of its own: getters read the
 * detail's device or its kiosk role, and setters hand the change to the detail. A role switch is
 * saved with a pair of functions, one writing the value into a Device and one sending the request
 * from a Device. The PIN change runs through changePin(), askPin() and savePin() in turn. The
 * setters drop the result of the saves they start.
 */
#include "kioskSettingsModel.h"

#include "dialogs.h"
#include "lang.h"
#include "paymentMethodsSheetModel.h"
#include "smallUtils.h"
#include "textEntrySheets.h"

#include <QRegularExpression>

KioskSettingsModel::KioskSettingsModel(QObject *parent)
    : DeviceRolePart(BranchMemberType::kiosk, parent)
{
}

bool KioskSettingsModel::useSearch() const
{
    return detail() && detail()->device().useSearch;
}

bool KioskSettingsModel::isPrint() const
{
    const BranchMember *r = role();
    return r && r->kiosk.isPrint;
}

QString KioskSettingsModel::printTitle() const
{
    return Lang::get(isPrint() ? QStringLiteral("print_invoice") : QStringLiteral("no_print_invoice"));
}

// Not simply the opposite of isNoVat: without a role this is false too, and the title then says
// not counted.
bool KioskSettingsModel::vatCounted() const
{
    const BranchMember *r = role();
    return r && !r->kiosk.isNoVat;
}

QString KioskSettingsModel::vatTitle() const
{
    return Lang::get(vatCounted() ? QStringLiteral("vat_counted") : QStringLiteral("vat_not_counted"));
}

bool KioskSettingsModel::isKass() const
{
    const BranchMember *r = role();
    return r && r->kiosk.isKass;
}

bool KioskSettingsModel::hasPin() const
{
    const BranchMember *r = role();
    return r && r->hasPin;
}

QString KioskSettingsModel::pinTitle() const
{
    return hasPin() ? QStringLiteral("ПИН кодтой") : QStringLiteral("ПИН кодгүй");
}

// The menu search belongs to the device, so it is saved by its field name and not through the
// role.
void KioskSettingsModel::setUseSearch(bool value)
{
    if (detail())
        Lifetime::deliver(detail()->saveDeviceFlag(QStringLiteral("useSearch"), value), this, [](bool) {});
}

// The shared road of the role's kiosk flags. The field name and the member must be given as a
// matching pair, or the device changes one flag while the service is asked to apply another.
void KioskSettingsModel::saveKiosk(const QString &field, bool value, bool Kiosk::*member)
{
    if (!detail())
        return;
    DeviceDetailModel::Apply apply = [member](Device &d, bool v) { d.kioskMember().kiosk.*member = v; };
    DeviceDetailModel::Send send = [field](const Device &d) {
        // The copy gives a mutable device to call kioskMember() on and leaves the one passed in
        // untouched.
        Device copy = d;
        const Kiosk kiosk = copy.kioskMember().kiosk;
        return kiosk.requestUpdate(field);
    };
    Lifetime::deliver(detail()->saveSwitch(value, apply, send), this, [](bool) {});
}

void KioskSettingsModel::setIsPrint(bool value)
{
    saveKiosk(QStringLiteral("isPrint"), value, &Kiosk::isPrint);
}

void KioskSettingsModel::setVatCounted(bool value)
{
    // The switch is the inverse of the stored flag: turning it on saves isNoVat as false.
    saveKiosk(QStringLiteral("isNoVat"), !value, &Kiosk::isNoVat);
}

void KioskSettingsModel::setIsKass(bool value)
{
    saveKiosk(QStringLiteral("isKass"), value, &Kiosk::isKass);
}

// hasPin lies on the role and not in its kiosk settings, so the request is the role's own.
void KioskSettingsModel::setHasPin(bool value)
{
    if (!detail())
        return;
    DeviceDetailModel::Apply apply = [](Device &d, bool v) { d.kioskMember().hasPin = v; };
    DeviceDetailModel::Send send = [](const Device &d) {
        Device copy = d;
        const BranchMember role = copy.kioskMember();
        return role.requestUpdate(QStringLiteral("hasPin"));
    };
    Lifetime::deliver(detail()->saveSwitch(value, apply, send), this, [](bool) {});
}

// The PIN is text, so "0123" passes with its zero kept, while "123" and "12a4" are refused.
bool KioskSettingsModel::isPinShape(const QString &pin)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(pin).hasMatch();
}

void KioskSettingsModel::changePin()
{
    // A press while busy() is dropped, not queued.
    if (!detail() || busy())
        return;
    Lifetime::deliver(askPin(), this, [] {});
}

QCoro::Task<> KioskSettingsModel::askPin()
{
    TextFieldModalOptions options;
    options.mask = Utils::inputPinMask();
    options.keyboardType = int(Qt::ImhDigitsOnly);
    auto asked = whileBusy(textFieldModal(QStringLiteral("Жишээ нь: 1234"), Lang::get(QStringLiteral("pin_code")), options));
    const auto typed = co_await std::move(asked);
    // Two layers can be empty, the wait's and the sheet's own answer; either one ends the change
    // with nothing saved.
    if (!typed || !*typed)
        co_return;
    auto saving = savePin(**typed);
    co_await std::move(saving);
}

QCoro::Task<bool> KioskSettingsModel::savePin(QString pin)
{
    // Checked again because the detail may have gone while the sheet was open.
    if (!detail())
        co_return false;
    if (!isPinShape(pin)) {
        auto shown = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("pin_four_digits")));
        co_await std::move(shown);
        co_return false;
    }
    // Returns a reference, so saveText() can both read the present PIN and write the new one.
    DeviceDetailModel::Text field = [](Device &d) -> QString & { return d.kioskMember().pin; };
    DeviceDetailModel::Send send = [](const Device &d) {
        Device copy = d;
        const BranchMember role = copy.kioskMember();
        return role.requestUpdate(QStringLiteral("pin"));
    };
    auto saving = detail()->saveText(pin, field, send);
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void KioskSettingsModel::openPaymentMethods()
{
    if (detail())
        Lifetime::deliver(paymentMethodsModal(detail()), this, [] {});
}
